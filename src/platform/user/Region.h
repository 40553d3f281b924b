// A set of pixels made of disjoint rectangles: visible regions, update
// regions, the areas a window uncovers.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Geometry.h"

namespace velquin::user {

class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);

    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    Rect bounds() const;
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

private:
    std::vector<Rect> rects_;
};

}  // namespace velquin::user
