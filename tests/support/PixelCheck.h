// Pixel tests compare small areas of the screen exactly and say where the
// first wrong pixel is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Geometry.h"

namespace velquin::gdi {
class Surface;
}

namespace velquin::testing {

// "" when every pixel of the area holds what expected says for it, else
// where the first wrong one is and what it holds.
std::string firstWrongPixel(const gdi::Surface& screen, const Rect& area,
                            const std::function<uint32_t(int, int)>& expected);

}  // namespace velquin::testing
