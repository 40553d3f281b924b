/*
 * Builds a set of disjoint rectangles by cutting each new one against those already kept, and
 * answers hit tests and clipping from it; bounds_, their common box, rejects misses early.
 */
#include "Region.h"

namespace velquin::gdi {

Region::Region(const std::vector<Rect>& rectangles, const Rect& limit) {
    for (const Rect& given : rectangles) {
        std::vector<Rect> rest{intersect(given, limit)};
        if (rest.front().empty()) continue;
        // What survives every kept rectangle is new ground: after x 0 to 10, one on the same rows
        // from 5 to 15 leaves 10 to 15.
        for (const Rect& kept : rectangles_) {
            std::vector<Rect> next;
            for (const Rect& piece : rest) appendDifference(piece, kept, next);
            rest = std::move(next);
        }
        for (const Rect& piece : rest) {
            rectangles_.push_back(piece);
            bounds_ = unite(bounds_, piece);
        }
    }
}

bool Region::contains(Point p) const {
    if (!bounds_.contains(p)) return false;
    for (const Rect& r : rectangles_)
        if (r.contains(p)) return true;
    return false;
}

std::vector<Rect> Region::pieces(const Rect& area) const {
    std::vector<Rect> result;
    forEachPiece(area, [&](const Rect& piece) { result.push_back(piece); });
    return result;
}

}  // namespace velquin::gdi
