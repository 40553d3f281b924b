// A line's pixels band by band: for each band of rows that the line crosses
// inside the bounds (bands of `band` rows from the bounds' top), the box of
// its pixels there, from its top band down. Since a line goes one way along
// each axis, the pixels of a band are one span of steps, found by
// arithmetic, and the span's first and last pixels are its box.
#pragma once

#include <algorithm>

#include "base/Geometry.h"
#include "gdi/LineRasterizer.h"
#include "gdi/Surface.h"

namespace velquin::shared {

template <typename Visit>
void forEachLineBand(const gdi::Surface::Line& line, const Rect& bounds, int band, Visit&& visit) {
    const gdi::LineRasterizer path(line.from, line.to);
    const int top = std::max(std::min(line.from.y, line.to.y), bounds.top);
    const int bottom = std::min(std::max(line.from.y, line.to.y) + 1, bounds.bottom);
    for (int bandTop = top - (top - bounds.top) % band; bandTop < bottom; bandTop += band) {
        const gdi::LineRasterizer::Steps steps = path.stepsInside(
            intersect(bounds, {bounds.left, bandTop, bounds.right, bandTop + band}));
        if (steps.empty()) continue;
        Rect box;
        auto cover = [&](int x, int y) { box = unite(box, {x, y, x + 1, y + 1}); };
        path.forEachPixel({steps.first, steps.first + 1}, cover);
        path.forEachPixel({steps.end - 1, steps.end}, cover);
        visit(box);
    }
}

}  // namespace velquin::shared
