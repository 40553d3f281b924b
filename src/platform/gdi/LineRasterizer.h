// The platform's rule for one-pixel cosmetic lines between pixel centres:
// the pixel nearest the ideal line in each column (slopes up to 1) or each
// row (steeper), a tie going to the upper pixel in a column and to the left
// pixel in a row. The start pixel is lit, the end pixel is not. The pixels
// depend on the end points only, so drawing the same segment again, in any
// colour, covers exactly the same pixels.
#pragma once

#include <cstdlib>

#include "core/Geometry.h"

namespace velquin::gdi {

template <typename Visit>
void forEachLinePixel(Point from, Point to, Visit&& visit) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int stepX = dx < 0 ? -1 : 1;
    const int stepY = dy < 0 ? -1 : 1;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const long major = alongX ? std::abs(dx) : std::abs(dy);
    const long minor = alongX ? std::abs(dy) : std::abs(dx);
    // The minor offset after t steps is t * minor / major rounded to the
    // nearest whole pixel; a tie rounds toward the upper or left pixel, which
    // is the smaller offset when the minor axis goes down or right.
    const int minorStep = alongX ? stepY : stepX;
    const long tieBias = minorStep > 0 ? 1 : 0;
    long remainder = major - tieBias;  // 2 * t * minor + major - bias, less 2 * major per step taken
    int x = from.x;
    int y = from.y;
    for (long t = 0; t < major; ++t) {
        visit(x, y);
        remainder += 2 * minor;
        if (remainder >= 2 * major) {
            remainder -= 2 * major;
            if (alongX) y += minorStep;
            else x += minorStep;
        }
        if (alongX) x += stepX;
        else y += stepY;
    }
}

}  // namespace velquin::gdi
