// A monochrome pattern of ink, as glyphs of text come: one byte a pixel,
// nonzero where the colour goes, rows from the top, no gaps between rows.
#pragma once

#include <cstdint>
#include <span>

#include "base/Geometry.h"

namespace velquin::gdi {

class Surface;

struct InkMask {
    int width = 0;
    int height = 0;
    std::span<const uint8_t> ink;  // width * height bytes
};

// Sets the pixels of area to color where the mask, its top-left corner at
// maskCorner, has ink. Callers clip: area lies inside the surface and the mask.
void paintInk(Surface& surface, const Rect& area, Point maskCorner, const InkMask& mask, uint32_t color);

}  // namespace velquin::gdi
