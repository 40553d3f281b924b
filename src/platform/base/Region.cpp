/*
 * Does set arithmetic on areas held as lists of rectangles that are non-empty and do not overlap.
 * Area, equality and piecewise drawing rely on that rule, so additions are first cut against what
 * is already held. Operations that change the list then call measure(), because the bounds serve
 * as a quick rejection test.
 */
#include "Region.h"

namespace velquin {

Region::Region(const Rect& rect) {
    if (!rect.empty()) rectangles_.push_back(rect);
    measure();
}

Region::Region(const std::vector<Rect>& rectangles, const Rect& limit) {
    for (const Rect& given : rectangles) {
        // Starts as the one clipped rectangle and is cut by each rectangle already kept, so only
        // its uncovered parts remain. A rectangle given twice ends with no parts the second time.
        std::vector<Rect> rest{velquin::intersect(given, limit)};
        if (rest.front().empty()) continue;
        for (const Rect& kept : rectangles_) {
            std::vector<Rect> next;
            for (const Rect& piece : rest) appendDifference(piece, kept, next);
            rest = std::move(next);
        }
        rectangles_.insert(rectangles_.end(), rest.begin(), rest.end());
    }
    measure();
}

void Region::measure() {
    bounds_ = Rect{};
    for (const Rect& r : rectangles_) bounds_ = unite(bounds_, r);
}

int64_t Region::area() const {
    // Widened before multiplying, since the product of two int sides can exceed an int.
    int64_t total = 0;
    for (const Rect& r : rectangles_) total += int64_t(r.width()) * r.height();
    return total;
}

bool Region::contains(Point point) const {
    if (!bounds_.contains(point)) return false;
    for (const Rect& r : rectangles_)
        if (r.contains(point)) return true;
    return false;
}

bool Region::equals(const Rect& rect) const {
    if (rect.empty()) return empty();
    // Without overlaps, equal bounds and equal area leave no room for a gap. An L shape of area 75
    // within a 10 by 10 square has the same bounds, but 75 is not 100.
    return bounds_ == rect && area() == int64_t(rect.width()) * rect.height();
}

void Region::add(const Rect& rect) {
    // Only the new rectangle is cut, and the existing ones stay as they are. Adding {5,0,15,10} to
    // {0,0,10,10} appends {10,0,15,10}.
    Region pieces(rect);
    pieces.subtract(*this);
    rectangles_.insert(rectangles_.end(), pieces.rectangles_.begin(), pieces.rectangles_.end());
    measure();
}

void Region::add(const Region& other) {
    for (const Rect& r : other.rectangles_) add(r);
}

void Region::subtract(const Rect& rect) {
    if (rect.empty()) return;
    std::vector<Rect> kept;
    // A rectangle cut by another leaves at most four bands, three more than before; the vector
    // grows if several are cut.
    kept.reserve(rectangles_.size() + 3);
    for (const Rect& r : rectangles_) appendDifference(r, rect, kept);
    rectangles_ = std::move(kept);
    measure();
}

void Region::subtract(const Region& other) {
    for (const Rect& r : other.rectangles_) subtract(r);
}

void Region::intersect(const Rect& rect) {
    std::vector<Rect> kept;
    for (const Rect& r : rectangles_) {
        Rect overlap = velquin::intersect(r, rect);
        if (!overlap.empty()) kept.push_back(overlap);
    }
    rectangles_ = std::move(kept);
    measure();
}

void Region::intersect(const Region& other) {
    std::vector<Rect> kept;
    for (const Rect& a : rectangles_)
        for (const Rect& b : other.rectangles_) {
            // Overlaps of different pairs cannot meet, as neither list overlaps itself, so the
            // results need no further cutting.
            Rect overlap = velquin::intersect(a, b);
            if (!overlap.empty()) kept.push_back(overlap);
        }
    rectangles_ = std::move(kept);
    measure();
}

Region Region::translated(int dx, int dy) const {
    Region moved;
    moved.rectangles_.reserve(rectangles_.size());
    for (const Rect& r : rectangles_) moved.rectangles_.push_back(r.translated(dx, dy));
    moved.measure();
    return moved;
}

std::vector<Rect> Region::pieces(const Rect& area) const {
    std::vector<Rect> result;
    forEachPiece(area, [&](const Rect& piece) { result.push_back(piece); });
    return result;
}

}  // namespace velquin
