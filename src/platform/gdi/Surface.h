// The screen: one surface of 32-bit pixels, 0x00RRGGBB, rows from the top.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "PixelMemory.h"
#include "base/Geometry.h"
#include "windows.h"

namespace velquin::gdi {

class Surface {
public:
    static constexpr int kMaxWidth = 7680;
    static constexpr int kMaxHeight = 4320;

    // A black surface; the size must lie in 1 x 1 to kMaxWidth x kMaxHeight.
    Surface(int width, int height);
    // The same in memory that someone else owns and keeps for the surface's
    // life: width x height pixels, rows width apart, black already (a
    // display's picture, which then shows what is drawn without a copy; not
    // cleared here, so that pages that nothing draws on are never touched).
    Surface(int width, int height, uint32_t* memory);
    // A copy keeps its pixels in memory of its own.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&&) = default;
    Surface& operator=(Surface&&) = default;

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {width_, height_}; }
    Rect bounds() const { return {0, 0, width_, height_}; }

    uint32_t* row(int y) {
        assert(y >= 0 && y < height_);
        return pixels_ + size_t(y) * size_t(width_);
    }
    const uint32_t* row(int y) const {
        assert(y >= 0 && y < height_);
        return pixels_ + size_t(y) * size_t(width_);
    }
    uint32_t& at(int x, int y) {
        assert(x >= 0 && x < width_);
        return row(y)[x];
    }
    uint32_t at(int x, int y) const {
        assert(x >= 0 && x < width_);
        return row(y)[x];
    }
    uint32_t* data() { return pixels_; }
    const uint32_t* data() const { return pixels_; }

    // Drawing reports what it changed, so that a display uploads only that.
    // Changes are kept as one bounding rectangle, as tiles of kTileSize
    // pixels, and as the lines drawn: a line's record is exact, where even
    // the tiles along a thin diagonal hold mostly pixels that stayed.
    static constexpr int kTileShift = 4;
    static constexpr int kTileSize = 1 << kTileShift;
    // Lines past this many between two takes mark their tiles instead.
    static constexpr size_t kMaxLines = 512;

    // The pixels that LineRasterizer lights from `from` toward `to`; where
    // the line was drawn whole in one colour, that colour, so that a display
    // can send it without reading the pixels back (a later line over it
    // changes its pixels in the order of the record).
    struct Line {
        Point from;
        Point to;
        std::optional<uint32_t> color;
        bool operator==(const Line&) const = default;
    };
    struct Changes {
        // Tiles that changed, as rectangles that do not overlap, joined along
        // each row of tiles, from the top.
        std::vector<Rect> areas;
        std::vector<Line> lines;
        bool empty() const { return areas.empty() && lines.empty(); }
    };

    void markChanged(const Rect& area);
    // A line drawn from a to b, b not lit; color where every pixel of it on
    // the surface was drawn in that colour.
    void markLine(Point a, Point b, std::optional<uint32_t> color = std::nullopt);
    // The bounding rectangle of the changes since the last take; clears them.
    Rect takeChanged();
    // Whether a change since the last take lies inside area: a marked tile,
    // or a line that may light a pixel of it.
    bool changedInside(const Rect& area) const;
    // Marks the tiles inside area that the lines drawn since the last take
    // cross: where pixels put over them are to be sent rather than the lines.
    void markLinesWithin(const Rect& area);
    // The changes since the last take; clears them.
    Changes takeChanges();

    static constexpr uint32_t fromColorRef(COLORREF c) {
        return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    }
    static constexpr COLORREF toColorRef(uint32_t pixel) {
        return RGB(BYTE(pixel >> 16), BYTE(pixel >> 8), BYTE(pixel));
    }

private:
    int width_;
    int height_;
    void markTiles(int tileRow, int firstColumn, int lastColumn);
    void markLineTiles(Point a, Point b, const Rect& box, const Rect& clipped);
    void clearChanges();

    std::vector<uint32_t, PixelMemory<uint32_t>> ownPixels_;  // unless the memory is someone else's
    uint32_t* pixels_;
    Rect changed_;
    int tileColumns_;
    int tileRows_;
    std::vector<uint8_t> changedTiles_;
    // The rows of tiles that hold marks: only they are read and cleared at
    // a take, and none when only lines were drawn.
    int firstMarkedRow_ = std::numeric_limits<int>::max();
    int lastMarkedRow_ = -1;
    std::vector<Line> lines_;
};

// Marks columns first to last of one row of tiles. It runs for every row a
// line crosses, where it mostly marks one or two tiles: the ends are set
// directly and only a gap between them is filled.
inline void Surface::markTiles(int tileRow, int firstColumn, int lastColumn) {
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, tileColumns_ - 1);
    if (tileRow < 0 || tileRow >= tileRows_ || firstColumn > lastColumn) return;
    firstMarkedRow_ = std::min(firstMarkedRow_, tileRow);
    lastMarkedRow_ = std::max(lastMarkedRow_, tileRow);
    uint8_t* tiles = changedTiles_.data() + size_t(tileRow) * size_t(tileColumns_);
    tiles[firstColumn] = 1;
    tiles[lastColumn] = 1;
    if (lastColumn - firstColumn > 1) std::fill(tiles + firstColumn + 1, tiles + lastColumn, uint8_t(1));
}

}  // namespace velquin::gdi
