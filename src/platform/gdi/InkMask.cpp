/*
 * Colours the inked pixels of an already clipped area, row by row.
 */
#include "InkMask.h"

#include "Surface.h"

namespace velquin::gdi {

void paintInk(Surface& surface, const Rect& area, Point maskCorner, const InkMask& mask, uint32_t color) {
    for (int y = area.top; y < area.bottom; ++y) {
        // With maskCorner.x at 10 and area.left at 13, each row starts three bytes into its ink.
        const uint8_t* ink = mask.ink.data() + size_t(y - maskCorner.y) * size_t(mask.width) +
                             size_t(area.left - maskCorner.x);
        uint32_t* pixels = surface.row(y) + area.left;
        for (int x = 0; x < area.width(); ++x)
            if (ink[x]) pixels[x] = color;
    }
}

}  // namespace velquin::gdi
