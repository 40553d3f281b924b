// The Wayland screen's damage for a frame of a polygon trail at 1920 x 1080
// (the newest of eight outlines of five vertices drawn, the oldest drawn
// over in black), after the frame before it: few (what the screen sends,
// joined to 8 rectangles), close (the lines' own boxes, joined while within
// 3 times their pixels) and hug (the lines' boxes in bands of a twelfth of
// the screen, joined to at most 16, fewer while the region with the frame
// before holds more than wlroots takes), each with the time to make them
// from the frame's changes and the rectangles it sends, how many times the changed
// pixels they cover, the rectangles of the region that wlroots repaints
// (this frame's and the one before) and how many times the changed pixels
// it repaints (the region's extents past 20 rectangles); and the join alone
// over more and more rectangles, to show it grows as n log n.
#include <benchmark/benchmark.h>

#include <vector>

#include "display/shared/ScreenDifference.h"
#include "display/wayland/DamageMerge.h"
#include "support/TrailFrame.h"

namespace {

using namespace velquin;

constexpr Size kScreen{1920, 1080};

struct Frame {
    testing::TrailFrame trail;
    std::vector<Rect> sent;  // what the screen sends: a rectangle for each band a line crosses
};

Frame makeFrame(int step) {
    Frame f{testing::trailFrame(kScreen, step), {}};
    shared::ScreenDifference difference;
    difference.update(f.trail.after, f.trail.changes, {f.trail.after.data(), kScreen.width}, false);
    f.sent = difference.rectangles();
    return f;
}

// The frame before and the frame measured.
const Frame& frame(int which) {
    static const Frame* frames = new Frame[2]{makeFrame(0), makeFrame(1)};
    return frames[which];
}

// What each fit joins, as the screen makes it for the frame: what was sent
// for few, the lines' own boxes for close, their boxes in bands for hug.
std::vector<Rect> boxesFor(const Frame& f, wayland::DamageFit fit) {
    if (fit == wayland::DamageFit::Few) return f.sent;
    if (fit == wayland::DamageFit::Hug) return wayland::changeBands(f.trail.changes, f.trail.after.bounds());
    std::vector<Rect> boxes;
    for (const wayland::DamageBox& box : wayland::changeBoxes(f.trail.changes, f.trail.after.bounds()))
        boxes.push_back(box.area);
    return boxes;
}

void measure(benchmark::State& state, wayland::DamageFit fit) {
    const Frame& before = frame(0);
    const std::vector<Rect> previous = wayland::surfaceDamage(boxesFor(before, fit), before.trail.after.bounds(), fit);
    const Frame& f = frame(1);
    std::vector<Rect> damage;
    for (auto _ : state) {
        damage = wayland::surfaceDamage(boxesFor(f, fit), f.trail.after.bounds(), fit, previous);
        benchmark::DoNotOptimize(damage.data());
    }
    const double changed = double(f.trail.changed);
    std::vector<Rect> both(damage);
    both.insert(both.end(), previous.begin(), previous.end());
    const wayland::DamageRegion region = wayland::regionOf(both);
    const int64_t repainted = region.rectangles > wayland::kMostRegionRectangles
                                  ? int64_t(region.extents.width()) * region.extents.height()
                                  : region.pixels;
    state.counters["rectangles"] = double(damage.size());
    state.counters["times_changed"] = double(f.trail.coverage(damage).covered) / changed;
    state.counters["region_rectangles"] = double(region.rectangles);
    state.counters["repaint_times_changed"] = double(repainted) / changed;
}

void BM_FewDamage(benchmark::State& state) { measure(state, wayland::DamageFit::Few); }
BENCHMARK(BM_FewDamage);
void BM_CloseDamage(benchmark::State& state) { measure(state, wayland::DamageFit::Close); }
BENCHMARK(BM_CloseDamage);
void BM_HugDamage(benchmark::State& state) { measure(state, wayland::DamageFit::Hug); }
BENCHMARK(BM_HugDamage);

// n boxes down the steps of a staircase, joined to 8.
void BM_JoinTo8(benchmark::State& state) {
    std::vector<Rect> boxes;
    for (int i = 0; i < state.range(0); ++i) boxes.push_back({i * 3, i * 2 + (i % 7), i * 3 + 4, i * 2 + (i % 7) + 3});
    for (auto _ : state) benchmark::DoNotOptimize(wayland::mergeDamage(boxes, 8).data());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_JoinTo8)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
