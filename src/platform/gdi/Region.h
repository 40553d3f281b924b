// A clip region: rectangles of the screen that do not overlap, so that an
// operation that is not idempotent (XOR) touches each pixel once.
#pragma once

#include <vector>

#include "core/Geometry.h"

namespace velquin::gdi {

class Region {
public:
    Region() = default;
    // Keeps what lies inside limit; overlapping rectangles are cut apart.
    Region(const std::vector<Rect>& rectangles, const Rect& limit);

    const std::vector<Rect>& rectangles() const { return rectangles_; }
    const Rect& bounds() const { return bounds_; }
    bool empty() const { return rectangles_.empty(); }
    bool contains(Point p) const;

    // Calls visit(piece) for each non-empty piece of area inside the region.
    template <typename Visit>
    void forEachPiece(const Rect& area, Visit&& visit) const {
        if (intersect(area, bounds_).empty()) return;
        for (const Rect& r : rectangles_) {
            Rect piece = intersect(area, r);
            if (!piece.empty()) visit(piece);
        }
    }
    std::vector<Rect> pieces(const Rect& area) const;

private:
    std::vector<Rect> rectangles_;
    Rect bounds_;
};

}  // namespace velquin::gdi
