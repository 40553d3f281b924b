/*
 * Does set arithmetic on pixels held as a list of rectangles. The list stays disjoint and free of
 * empty rectangles, and the area sum and the exact comparison rest on that. Adding therefore goes
 * through subtraction first.
 */
#include "Region.h"

namespace velquin::user {

Region::Region(const Rect& rect) {
    if (!rect.empty()) rects_.push_back(rect);
}

Rect Region::bounds() const {
    Rect all;
    for (const auto& r : rects_) all = unite(all, r);
    return all;
}

int64_t Region::area() const {
    int64_t total = 0;
    for (const auto& r : rects_) total += int64_t(r.width()) * r.height();
    // Widened before multiplying, so that a large rectangle does not overflow int.
    return total;
}

bool Region::contains(Point point) const {
    for (const auto& r : rects_)
        if (r.contains(point)) return true;
    return false;
}

bool Region::equals(const Rect& rect) const {
    if (rect.empty()) return empty();
    // Disjoint rectangles with these bounds can reach the full area only by leaving no gap: an L
    // shape of 75 pixels in a 10 by 10 box fails.
    return bounds() == rect && area() == int64_t(rect.width()) * rect.height();
}

void Region::add(const Rect& rect) {
    Region pieces(rect);
    // Only what is not yet covered is appended: adding x 0 to 10 to a region holding x 5 to 15 in
    // the same rows appends x 0 to 5.
    pieces.subtract(*this);
    rects_.insert(rects_.end(), pieces.rects_.begin(), pieces.rects_.end());
}

void Region::add(const Region& other) {
    for (const auto& r : other.rects_) add(r);
}

void Region::subtract(const Rect& rect) {
    if (rect.empty()) return;
    std::vector<Rect> kept;
    // A hole inside one rectangle leaves four around it, three more than before.
    kept.reserve(rects_.size() + 3);
    for (const auto& r : rects_) appendDifference(r, rect, kept);
    rects_ = std::move(kept);
}

void Region::subtract(const Region& other) {
    for (const auto& r : other.rects_) subtract(r);
}

void Region::intersect(const Rect& rect) {
    std::vector<Rect> kept;
    for (const auto& r : rects_) {
        Rect overlap = velquin::intersect(r, rect);
        if (!overlap.empty()) kept.push_back(overlap);
    }
    rects_ = std::move(kept);
}

void Region::intersect(const Region& other) {
    std::vector<Rect> kept;
    // Both lists are disjoint, so the overlaps of their pairs are too and need no add.
    for (const auto& a : rects_)
        for (const auto& b : other.rects_) {
            Rect overlap = velquin::intersect(a, b);
            if (!overlap.empty()) kept.push_back(overlap);
        }
    rects_ = std::move(kept);
}

Region Region::translated(int dx, int dy) const {
    Region moved;
    moved.rects_.reserve(rects_.size());
    for (const auto& r : rects_) moved.rects_.push_back(r.translated(dx, dy));
    return moved;
}

}  // namespace velquin::user
