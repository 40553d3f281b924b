#include "Surface.h"

#include <algorithm>
#include <cstring>

namespace velquin::gdi {

Surface::Surface(int width, int height)
    : width_(width),
      height_(height),
      tileColumns_((width + kTileSize - 1) / kTileSize),
      tileRows_((height + kTileSize - 1) / kTileSize) {
    assert(width >= 1 && width <= kMaxWidth && height >= 1 && height <= kMaxHeight);
    pixels_.assign(size_t(width) * size_t(height), 0);
    changedTiles_.assign(size_t(tileColumns_) * size_t(tileRows_), 0);
    markChanged(bounds());
}

void Surface::markTiles(int tileRow, int firstColumn, int lastColumn) {
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, tileColumns_ - 1);
    if (tileRow < 0 || tileRow >= tileRows_ || firstColumn > lastColumn) return;
    std::memset(&changedTiles_[size_t(tileRow) * size_t(tileColumns_) + size_t(firstColumn)], 1,
                size_t(lastColumn - firstColumn + 1));
}

void Surface::markChanged(const Rect& area) {
    Rect clipped = intersect(area, bounds());
    if (clipped.empty()) return;
    changed_ = unite(changed_, clipped);
    for (int row = clipped.top / kTileSize; row <= (clipped.bottom - 1) / kTileSize; ++row)
        markTiles(row, clipped.left / kTileSize, (clipped.right - 1) / kTileSize);
}

void Surface::markLine(Point a, Point b) {
    Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
    Rect clipped = intersect(box, bounds());
    if (clipped.empty()) return;
    changed_ = unite(changed_, clipped);
    if (a.y > b.y) std::swap(a, b);
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    // x along the line in 16.16 fixed point: one division a line, not one a row of tiles.
    const int64_t slope = dy != 0 ? (dx * 65536) / dy : 0;
    auto xAt = [&](int y) { return dy != 0 ? a.x + int((int64_t(y - a.y) * slope) >> 16) : a.x; };
    for (int row = clipped.top / kTileSize; row <= (clipped.bottom - 1) / kTileSize; ++row) {
        // Where the line is at the band's top and bottom rows, widened for
        // the rasteriser's rounding.
        int top = std::max(row * kTileSize, a.y);
        int bottom = std::min(row * kTileSize + kTileSize - 1, b.y);
        int x1 = dy != 0 ? xAt(top) : std::min(a.x, b.x);
        int x2 = dy != 0 ? xAt(bottom) : std::max(a.x, b.x);
        int left = std::min(x1, x2) - 2;
        int right = std::max(x1, x2) + 2;
        markTiles(row, std::max(left, 0) / kTileSize, std::min(right, width_ - 1) / kTileSize);
    }
}

void Surface::clearChanges() {
    changed_ = {};
    std::fill(changedTiles_.begin(), changedTiles_.end(), 0);
}

Rect Surface::takeChanged() {
    Rect r = changed_;
    clearChanges();
    return r;
}

std::vector<Rect> Surface::takeChangedAreas() {
    std::vector<Rect> areas;
    if (changed_.empty()) return areas;
    for (int row = 0; row < tileRows_; ++row) {
        const uint8_t* tiles = &changedTiles_[size_t(row) * size_t(tileColumns_)];
        for (int column = 0; column < tileColumns_;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            int end = column;
            while (end < tileColumns_ && tiles[end]) ++end;
            areas.push_back(intersect(
                {column * kTileSize, row * kTileSize, end * kTileSize, (row + 1) * kTileSize}, bounds()));
            column = end;
        }
    }
    clearChanges();
    return areas;
}

}  // namespace velquin::gdi
