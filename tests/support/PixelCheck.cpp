/*
 * Compares an area row by row, from its top left corner, and reports the first difference as text;
 * an empty area gives "".
 */
#include "PixelCheck.h"

#include <cstdio>

#include "gdi/Surface.h"

namespace velquin::testing {

std::string firstWrongPixel(const gdi::Surface& screen, const Rect& area,
                            const std::function<uint32_t(int, int)>& expected) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (screen.at(x, y) != expected(x, y)) {
                char text[96];
                // expected is asked a second time here, so it must give the same answer for the
                // same pixel.
                std::snprintf(text, sizeof text, "pixel %d,%d holds %06X, not %06X", x, y, screen.at(x, y),
                              expected(x, y));
                return text;
            }
    return "";
}

}  // namespace velquin::testing
