#include "ScreenDifference.h"

#include <algorithm>
#include <cstring>

#include "LineBands.h"
#include "gdi/LineRasterizer.h"

namespace velquin::shared {

namespace {

// The pixels are compared in runs of this many: a whole run in a few vector
// instructions instead of a call, and only runs that differ are looked at
// pixel by pixel.
constexpr int kRun = 16;

bool sameRun(const uint32_t* a, const uint32_t* b, int count) {
    if (count == kRun) return std::memcmp(a, b, kRun * 4) == 0;
    return std::memcmp(a, b, size_t(count) * 4) == 0;
}

}  // namespace

void ScreenDifference::update(const gdi::Surface& screen, const gdi::Surface::Changes& changes, Shown shown,
                              bool everything) {
    runs_.clear();
    pieces_.clear();
    rectangles_.clear();
    const bool inPlace = shown.pixels == screen.data();
    for (const Rect& area : changes.areas) {
        // An area is a row of tiles, which is a band.
        if (inPlace)
            pieces_.push_back(area);
        else
            for (int y = area.top; y < area.bottom; ++y)
                compareRow(screen.row(y), shown.pixels + size_t(y) * shown.pitch, y, area.left, area.right, everything);
    }
    for (const gdi::Surface::Line& line : changes.lines) {
        if (inPlace)
            takeLine(screen, line);
        else
            compareLine(screen, line, shown);
    }
    coverBands(screen.height());
}

void ScreenDifference::compareRow(const uint32_t* source, uint32_t* shown, int y, int left, int right,
                                  bool everything) {
    if (everything) {
        std::memcpy(shown + left, source + left, size_t(right - left) * 4);
        addRun(y, left, right);
        return;
    }
    for (int x = left; x < right; x += kRun) {
        int from = x, to = std::min(x + kRun, right);
        if (sameRun(source + x, shown + x, to - x)) continue;
        // A line crosses a run in a pixel or two: only those are copied.
        while (source[from] == shown[from]) ++from;
        while (source[to - 1] == shown[to - 1]) --to;
        std::copy(source + from, source + to, shown + from);
        addRun(y, from, to);
    }
}

// A pixel that differs from shown is in no run yet, since the run that
// copied it would have made it equal. The pixels of a line lie a row apart
// in shown, each on a cache line and mostly a page of its own: they are
// fetched all together first, and then wait on none in turn.
void ScreenDifference::compareLine(const gdi::Surface& screen, const gdi::Surface::Line& line, Shown shown) {
    const gdi::LineRasterizer path(line.from, line.to);
    const gdi::LineRasterizer::Steps steps = path.stepsInside(screen.bounds());
    path.forEachPixel(steps,
                      [&](int x, int y) { __builtin_prefetch(shown.pixels + size_t(y) * shown.pitch + size_t(x), 1); });
    path.forEachPixel(steps, [&](int x, int y) {
        uint32_t& to = shown.pixels[size_t(y) * shown.pitch + size_t(x)];
        const uint32_t pixel = screen.row(y)[x];
        if (to == pixel) return;
        to = pixel;
        addRun(y, x, x + 1);
    });
}

// The line's pixels in pieces, one for each band it crosses, as addRun
// would gather them, without runs: nothing is copied.
void ScreenDifference::takeLine(const gdi::Surface& screen, const gdi::Surface::Line& line) {
    forEachLineBand(line, screen.bounds(), kBand, [&](const Rect& piece) { pieces_.push_back(piece); });
}

// Pixels [left, right) of row y now copied. Runs that meet join, so that a
// line along a row is one run, whichever way it was drawn; and each run
// joins the piece before it when they share a band and lie within the join
// distance, so that the runs of a line along a band need no sorting.
void ScreenDifference::addRun(int y, int left, int right) {
    Run* last = runs_.empty() ? nullptr : &runs_.back();
    if (last && last->y == y && last->right == left)
        last->right = right;
    else if (last && last->y == y && last->left == right)
        last->left = left;
    else
        runs_.push_back({y, left, right});
    const Rect run{left, y, right, y + 1};
    if (!pieces_.empty()) {
        Rect& piece = pieces_.back();
        if (piece.top / kBand == y / kBand && left <= piece.right + kJoinDistance &&
            right + kJoinDistance >= piece.left) {
            piece = unite(piece, run);
            return;
        }
    }
    pieces_.push_back(run);
}

// The pieces come from tiles and lines in any order: a counting sort puts
// them in bands, each band's own together.
void ScreenDifference::coverBands(int height) {
    const size_t bands = size_t(height + kBand - 1) / kBand;
    bandStarts_.assign(bands + 1, 0);
    for (const Rect& piece : pieces_) ++bandStarts_[size_t(piece.top / kBand) + 1];
    for (size_t band = 1; band <= bands; ++band) bandStarts_[band] += bandStarts_[band - 1];
    inBands_.resize(pieces_.size());
    for (const Rect& piece : pieces_) inBands_[bandStarts_[size_t(piece.top / kBand)]++] = piece;
    // Each start has moved on to the next band's start.
    Rect* first = inBands_.data();
    for (size_t band = 0; band < bands; ++band) {
        Rect* last = inBands_.data() + bandStarts_[band];
        coverBand(first, last);
        first = last;
    }
}

// The band's pieces in order of their left edge; a piece that starts within
// the join distance of the cluster so far widens it, else starts a new one.
void ScreenDifference::coverBand(Rect* first, Rect* last) {
    if (first == last) return;
    std::sort(first, last, [](const Rect& a, const Rect& b) { return a.left < b.left; });
    Rect cluster = *first;
    for (const Rect* piece = first + 1; piece != last; ++piece) {
        if (piece->left <= cluster.right + kJoinDistance) {
            cluster = unite(cluster, *piece);
        } else {
            rectangles_.push_back(cluster);
            cluster = *piece;
        }
    }
    rectangles_.push_back(cluster);
}

}  // namespace velquin::shared
