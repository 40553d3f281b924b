// A monochrome pattern of ink, as glyphs of text come: one byte a pixel,
// nonzero where the colour goes, rows from the top, no gaps between rows.
#pragma once

#include <cstdint>
#include <span>

namespace velquin::gdi {

struct InkMask {
    int width = 0;
    int height = 0;
    std::span<const uint8_t> ink;  // width * height bytes
};

}  // namespace velquin::gdi
