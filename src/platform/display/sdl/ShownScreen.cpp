#include "ShownScreen.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "WindowImage.h"
#include "gdi/Surface.h"

namespace velquin::sdl {

namespace {

// A polygon's frame marks whole tiles as changed, though few of their pixels
// did: the copy is compared in runs of this many pixels, and only runs that
// differ are drawn.
constexpr int kRun = 16;
// What differs goes to the window in rectangles, each gathered in a band of
// this many program rows from runs that lie close together: a rectangle
// takes in at most this many program pixels that did not change, about what
// one more request costs the client and the server.
constexpr int kBand = 16;
constexpr int64_t kWaste = 256;

// A whole run is compared with a fixed size, which the compiler does in a few
// vector instructions instead of a call.
bool sameRun(const uint32_t* a, const uint32_t* b, int count) {
    if (count == kRun) return std::memcmp(a, b, kRun * 4) == 0;
    return std::memcmp(a, b, size_t(count) * 4) == 0;
}

}  // namespace

ShownScreen::ShownScreen(Size program)
    : program_(program), pixels_(size_t(program.width) * size_t(program.height), 0) {}

void ShownScreen::takeAll(const gdi::Surface& screen) {
    assert(screen.width() == program_.width && screen.height() == program_.height);
    for (int y = 0; y < program_.height; ++y) std::memcpy(row(y), screen.row(y), size_t(program_.width) * 4);
}

void ShownScreen::update(const gdi::Surface& screen, const Rect& changed, const ScreenScaling& scaling,
                         WindowImage& picture, std::vector<Rect>& sent) {
    Rect area = intersect(changed, {0, 0, program_.width, program_.height});
    for (int bandTop = area.top; bandTop < area.bottom; bandTop += kBand) {
        int bandBottom = std::min(bandTop + kBand, area.bottom);
        clusters_.clear();
        for (int y = bandTop; y < bandBottom; ++y) {
            const uint32_t* source = screen.row(y);
            uint32_t* shown = row(y);
            for (int from = area.left; from < area.right; from += kRun) {
                int begin = from;
                int end = std::min(from + kRun, area.right);
                if (sameRun(source + begin, shown + begin, end - begin)) continue;
                // A line crosses a run in a pixel or two: only those are drawn.
                while (source[begin] == shown[begin]) ++begin;
                while (source[end - 1] == shown[end - 1]) --end;
                std::copy(source + begin, source + end, shown + begin);
                Rect run{begin, y, end, y + 1};
                drawScaled(run, scaling, picture);
                addToCluster(run);
            }
        }
        for (const Cluster& cluster : clusters_) sent.push_back(scaling.toDisplay(cluster.area));
    }
}

void ShownScreen::addToCluster(const Rect& run) {
    const int64_t runPixels = int64_t(run.width()) * run.height();
    for (Cluster& cluster : clusters_) {
        Rect united = unite(cluster.area, run);
        int64_t waste = int64_t(united.width()) * united.height() - cluster.pixels - runPixels;
        if (waste > kWaste) continue;
        cluster.area = united;
        cluster.pixels += runPixels;
        return;
    }
    clusters_.push_back({run, runPixels});
}

void ShownScreen::drawAll(const ScreenScaling& scaling, WindowImage& picture) const {
    for (int y = 0; y < program_.height; ++y) drawScaled({0, y, program_.width, y + 1}, scaling, picture);
}

void ShownScreen::drawScaled(const Rect& programArea, const ScreenScaling& scaling, WindowImage& picture) const {
    // One program row at a time: the display rows that show it are copies of the first.
    assert(programArea.height() == 1);
    Rect area = scaling.toDisplay(programArea);
    if (area.empty()) return;
    const int* column = scaling.sourceColumns().data() + (area.left - scaling.area().left);
    const uint32_t* source = row(programArea.top);
    const size_t count = size_t(area.width());
    uint32_t* first = picture.row(area.top) + area.left;
    for (size_t x = 0; x < count; ++x) first[x] = source[column[x]];
    for (int y = area.top + 1; y < area.bottom; ++y) std::memcpy(picture.row(y) + area.left, first, count * 4);
}

}  // namespace velquin::sdl
