#include "Surface.h"

#include <algorithm>

namespace velquin::gdi {

namespace {

// The pixels a line from a to b may light, both ends included.
Rect lineBox(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

// Whether the segment from a to b passes within a pixel of area: true for
// every line whose pixels reach into it (they lie within half a pixel of the
// segment), and for few others.
bool segmentNear(Point a, Point b, const Rect& area) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double enters = 0, leaves = 1;
    // Keeps the part of the segment where step * t <= limit.
    auto keep = [&](double step, double limit) {
        if (step == 0) return limit >= 0;
        const double t = limit / step;
        if (step < 0)
            enters = std::max(enters, t);
        else
            leaves = std::min(leaves, t);
        return enters <= leaves;
    };
    return keep(-dx, a.x - (area.left - 1)) && keep(dx, area.right - a.x) && keep(-dy, a.y - (area.top - 1)) &&
           keep(dy, area.bottom - a.y);
}

}  // namespace

Surface::Surface(int width, int height) : Surface(width, height, nullptr) {}

Surface::Surface(int width, int height, uint32_t* memory)
    : width_(width),
      height_(height),
      pixels_(memory),
      tileColumns_((width + kTileSize - 1) / kTileSize),
      tileRows_((height + kTileSize - 1) / kTileSize) {
    assert(width >= 1 && width <= kMaxWidth && height >= 1 && height <= kMaxHeight);
    const size_t count = size_t(width) * size_t(height);
    if (!pixels_) {
        ownPixels_.assign(count, 0);
        pixels_ = ownPixels_.data();
    }
    changedTiles_.assign(size_t(tileColumns_) * size_t(tileRows_), 0);
    markChanged(bounds());
}

Surface::Surface(const Surface& other)
    : width_(other.width_),
      height_(other.height_),
      changed_(other.changed_),
      tileColumns_(other.tileColumns_),
      tileRows_(other.tileRows_),
      changedTiles_(other.changedTiles_),
      firstMarkedRow_(other.firstMarkedRow_),
      lastMarkedRow_(other.lastMarkedRow_),
      lines_(other.lines_) {
    ownPixels_.assign(other.pixels_, other.pixels_ + size_t(width_) * size_t(height_));
    pixels_ = ownPixels_.data();
}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) *this = Surface(other);
    return *this;
}

void Surface::markChanged(const Rect& area) {
    Rect clipped = intersect(area, bounds());
    if (clipped.empty()) return;
    changed_ = unite(changed_, clipped);
    for (int row = clipped.top >> kTileShift; row <= (clipped.bottom - 1) >> kTileShift; ++row)
        markTiles(row, clipped.left >> kTileShift, (clipped.right - 1) >> kTileShift);
}

void Surface::markLine(Point a, Point b, std::optional<uint32_t> color) {
    Rect box = lineBox(a, b);
    Rect clipped = intersect(box, bounds());
    if (clipped.empty()) return;
    changed_ = unite(changed_, clipped);
    if (lines_.size() < kMaxLines) {
        lines_.push_back({a, b, color});
        return;
    }
    markLineTiles(a, b, box, clipped);
}

// The tiles along the line, both ends included, with a little to spare.
void Surface::markLineTiles(Point a, Point b, const Rect& box, const Rect& clipped) {
    if (a.y > b.y) std::swap(a, b);
    // x along the line in 16.16 fixed point: one division a line, not one a
    // row of tiles; this runs for every segment a Polyline draws.
    const int64_t dy = int64_t(b.y) - a.y;
    const int64_t slope = dy != 0 ? (int64_t(b.x - a.x) * 65536) / dy : 0;
    // A row of a shallow line is a run of pixels centred on where the line
    // crosses the row: half a run further either way, and the rasteriser's rounding.
    const int reach = int(std::min<int64_t>(std::abs(slope) >> 17, box.width())) + 2;
    const int lastRow = (clipped.bottom - 1) >> kTileShift;
    for (int row = clipped.top >> kTileShift; row <= lastRow; ++row) {
        // Where the line is at the band's top and bottom rows.
        int top = std::max(row << kTileShift, a.y);
        int bottom = std::min(((row + 1) << kTileShift) - 1, b.y);
        int x1 = a.x + int((int64_t(top - a.y) * slope) >> 16);
        int x2 = dy != 0 ? a.x + int((int64_t(bottom - a.y) * slope) >> 16) : b.x;
        if (x1 > x2) std::swap(x1, x2);
        x1 = std::max(x1 - reach, box.left);
        x2 = std::min(x2 + reach, box.right - 1);
        markTiles(row, x1 >> kTileShift, x2 >> kTileShift);
    }
}

void Surface::clearChanges() {
    changed_ = {};
    if (firstMarkedRow_ <= lastMarkedRow_)
        std::fill(changedTiles_.begin() + ptrdiff_t(firstMarkedRow_) * tileColumns_,
                  changedTiles_.begin() + ptrdiff_t(lastMarkedRow_ + 1) * tileColumns_, 0);
    firstMarkedRow_ = std::numeric_limits<int>::max();
    lastMarkedRow_ = -1;
    lines_.clear();
}

bool Surface::changedInside(const Rect& area) const {
    const Rect clipped = intersect(intersect(area, changed_), bounds());
    if (clipped.empty()) return false;
    for (const Line& line : lines_)
        if (segmentNear(line.from, line.to, clipped)) return true;
    const int firstRow = std::max(clipped.top >> kTileShift, firstMarkedRow_);
    const int lastRow = std::min((clipped.bottom - 1) >> kTileShift, lastMarkedRow_);
    for (int row = firstRow; row <= lastRow; ++row) {
        const uint8_t* tiles = &changedTiles_[size_t(row) * size_t(tileColumns_)];
        for (int column = clipped.left >> kTileShift; column <= (clipped.right - 1) >> kTileShift; ++column)
            if (tiles[column]) return true;
    }
    return false;
}

void Surface::markLinesWithin(const Rect& area) {
    const Rect within = intersect(area, bounds());
    for (const Line& line : lines_) {
        if (!segmentNear(line.from, line.to, within)) continue;
        const Rect clipped = intersect(lineBox(line.from, line.to), within);
        if (!clipped.empty()) markLineTiles(line.from, line.to, clipped, clipped);
    }
}

Rect Surface::takeChanged() {
    Rect r = changed_;
    clearChanges();
    return r;
}

Surface::Changes Surface::takeChanges() {
    Changes changes;
    if (changed_.empty()) return changes;
    std::vector<Rect>& areas = changes.areas;
    for (int row = firstMarkedRow_; row <= lastMarkedRow_; ++row) {
        const uint8_t* tiles = &changedTiles_[size_t(row) * size_t(tileColumns_)];
        for (int column = 0; column < tileColumns_;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            int end = column;
            while (end < tileColumns_ && tiles[end]) ++end;
            areas.push_back(
                intersect({column * kTileSize, row * kTileSize, end * kTileSize, (row + 1) * kTileSize}, bounds()));
            column = end;
        }
    }
    changes.lines = std::move(lines_);
    clearChanges();
    return changes;
}

}  // namespace velquin::gdi
