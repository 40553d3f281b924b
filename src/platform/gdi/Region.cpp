#include "Region.h"

namespace velquin::gdi {

namespace {

// What is left of r once cut is taken out: up to four bands.
void subtract(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
    Rect overlap = intersect(r, cut);
    if (overlap.empty()) {
        out.push_back(r);
        return;
    }
    if (r.top < overlap.top) out.push_back({r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom) out.push_back({r.left, overlap.bottom, r.right, r.bottom});
    if (r.left < overlap.left) out.push_back({r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right) out.push_back({overlap.right, overlap.top, r.right, overlap.bottom});
}

}  // namespace

Region::Region(const std::vector<Rect>& rectangles, const Rect& limit) {
    for (const Rect& given : rectangles) {
        std::vector<Rect> rest{intersect(given, limit)};
        if (rest.front().empty()) continue;
        for (const Rect& kept : rectangles_) {
            std::vector<Rect> next;
            for (const Rect& piece : rest) subtract(piece, kept, next);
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
