// A set of pixels made of rectangles that do not overlap: a device
// context's clip, so that an operation that is not idempotent (XOR) touches
// each pixel once, and a window's visible and update regions and the areas
// it uncovers.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Geometry.h"

namespace velquin {

class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);
    // Keeps what lies inside limit; overlapping rectangles are cut apart.
    Region(const std::vector<Rect>& rectangles, const Rect& limit);

    bool empty() const { return rectangles_.empty(); }
    const std::vector<Rect>& rectangles() const { return rectangles_; }
    const Rect& bounds() const { return bounds_; }
    int64_t area() const;
    bool contains(Point point) const;
    // True when the region covers exactly this rectangle.
    bool equals(const Rect& rect) const;

    void add(const Rect& rect);
    void add(const Region& other);
    void subtract(const Rect& rect);
    void subtract(const Region& other);
    void intersect(const Rect& rect);
    void intersect(const Region& other);
    Region translated(int dx, int dy) const;

    // Calls visit(piece) for each non-empty piece of area inside the region.
    template <typename Visit>
    void forEachPiece(const Rect& area, Visit&& visit) const {
        if (velquin::intersect(area, bounds_).empty()) return;
        for (const Rect& r : rectangles_) {
            Rect piece = velquin::intersect(area, r);
            if (!piece.empty()) visit(piece);
        }
    }
    std::vector<Rect> pieces(const Rect& area) const;

private:
    // Kept with the rectangles, for the clip's quick test of a draw.
    void measure();

    std::vector<Rect> rectangles_;
    Rect bounds_;
};

}  // namespace velquin
