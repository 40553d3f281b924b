// Plain geometry of the platform's inside, in full-width integers.
#pragma once

#include <algorithm>
#include <vector>

namespace velquin {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom lie one past the last column and row, as on the platform.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.empty()) return {};
    return r;
}

// The smallest rectangle holding both; an empty rectangle adds nothing.
inline Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Appends the parts of a that lie outside b: up to four bands, which do not overlap.
inline void appendDifference(const Rect& a, const Rect& b, std::vector<Rect>& out) {
    Rect overlap = intersect(a, b);
    if (overlap.empty()) {
        if (!a.empty()) out.push_back(a);
        return;
    }
    if (a.top < overlap.top) out.push_back({a.left, a.top, a.right, overlap.top});
    if (overlap.bottom < a.bottom) out.push_back({a.left, overlap.bottom, a.right, a.bottom});
    if (a.left < overlap.left) out.push_back({a.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < a.right) out.push_back({overlap.right, overlap.top, a.right, overlap.bottom});
}

}  // namespace velquin
