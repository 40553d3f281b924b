// The Wayland screen's damage for a frame of a polygon trail at 1920 x 1080
// (the newest of eight outlines of five vertices drawn, the oldest drawn
// over in black): few (what the screen sends, joined to 8 rectangles) and
// close (the lines' own boxes, joined while within 3 times their pixels),
// each with the rectangles it sends and how many times the changed pixels
// they cover; and the join alone over more and more rectangles, to show it
// grows as n log n (today's list of a frame is a few hundred).
#include <benchmark/benchmark.h>

#include <vector>

#include "display/shared/ScreenDifference.h"
#include "display/wayland/DamageMerge.h"
#include "support/TrailFrame.h"

namespace {

using namespace velquin;

struct Frame {
    testing::TrailFrame trail = testing::trailFrame({1920, 1080});
    std::vector<Rect> sent;  // what the screen sends: a rectangle for each band a line crosses
};

const Frame& frame() {
    static const Frame* made = [] {
        auto* f = new Frame;
        shared::ScreenDifference difference;
        difference.update(f->trail.after, f->trail.changes, {f->trail.after.data(), 1920}, false);
        f->sent = difference.rectangles();
        return f;
    }();
    return *made;
}

void report(benchmark::State& state, const std::vector<Rect>& damage) {
    state.counters["rectangles"] = double(damage.size());
    state.counters["times_changed"] = double(frame().trail.coverage(damage).covered) / double(frame().trail.changed);
}

void BM_FewDamage(benchmark::State& state) {
    const Frame& f = frame();
    std::vector<Rect> damage;
    for (auto _ : state) {
        damage = wayland::surfaceDamage(f.sent, f.trail.after.bounds(), wayland::DamageFit::Few);
        benchmark::DoNotOptimize(damage.data());
    }
    report(state, damage);
}
BENCHMARK(BM_FewDamage);

void BM_CloseDamage(benchmark::State& state) {
    const Frame& f = frame();
    std::vector<Rect> damage;
    for (auto _ : state) {
        std::vector<Rect> boxes;
        for (const wayland::DamageBox& box : wayland::changeBoxes(f.trail.changes, f.trail.after.bounds()))
            boxes.push_back(box.area);
        damage = wayland::surfaceDamage(boxes, f.trail.after.bounds(), wayland::DamageFit::Close);
        benchmark::DoNotOptimize(damage.data());
    }
    report(state, damage);
}
BENCHMARK(BM_CloseDamage);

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
