#include "ScreenDifference.h"

#include <algorithm>
#include <cstring>

#include "gdi/Surface.h"

namespace velquin::sdl {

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

void ScreenDifference::update(const gdi::Surface& screen, const std::vector<Rect>& areas, Shown shown,
                              bool everything) {
    runs_.clear();
    rectangles_.clear();
    size_t bandStart = 0;
    int band = -1;
    for (const Rect& area : areas) {
        for (int y = area.top; y < area.bottom; ++y) {
            // A new band of rows: the runs of the one before get their rectangles.
            if (y / kBand != band) {
                coverBand(bandStart);
                bandStart = runs_.size();
                band = y / kBand;
            }
            compareRow(screen.row(y), shown.pixels + size_t(y) * shown.pitch, y, area.left, area.right, everything);
        }
    }
    coverBand(bandStart);
}

void ScreenDifference::compareRow(const uint32_t* source, uint32_t* shown, int y, int left, int right,
                                  bool everything) {
    if (everything) {
        std::memcpy(shown + left, source + left, size_t(right - left) * 4);
        runs_.push_back({y, left, right});
        return;
    }
    for (int x = left; x < right; x += kRun) {
        int from = x, to = std::min(x + kRun, right);
        if (sameRun(source + x, shown + x, to - x)) continue;
        // A line crosses a run in a pixel or two: only those are copied.
        while (source[from] == shown[from]) ++from;
        while (source[to - 1] == shown[to - 1]) --to;
        std::copy(source + from, source + to, shown + from);
        // Runs that meet join, so that a long line along the row is one run.
        if (!runs_.empty() && runs_.back().y == y && runs_.back().right == from) runs_.back().right = to;
        else runs_.push_back({y, from, to});
    }
}

// The band's runs in order of their left edge; a run that starts within the
// join distance of the cluster so far widens it, else starts a new one.
void ScreenDifference::coverBand(size_t firstRun) {
    if (firstRun == runs_.size()) return;
    band_.assign(runs_.begin() + ptrdiff_t(firstRun), runs_.end());
    std::sort(band_.begin(), band_.end(), [](const Run& a, const Run& b) { return a.left < b.left; });
    Rect cluster{band_[0].left, band_[0].y, band_[0].right, band_[0].y + 1};
    for (size_t i = 1; i < band_.size(); ++i) {
        const Run& run = band_[i];
        if (run.left <= cluster.right + kJoinDistance) {
            cluster = unite(cluster, {run.left, run.y, run.right, run.y + 1});
        } else {
            rectangles_.push_back(cluster);
            cluster = {run.left, run.y, run.right, run.y + 1};
        }
    }
    rectangles_.push_back(cluster);
}

}  // namespace velquin::sdl
