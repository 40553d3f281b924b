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
#include "gdi/LineRasterizer.h"
#include "gdi/Surface.h"

namespace {

using namespace velquin;

void drawOutline(gdi::Surface& screen, int slot, uint32_t color) {
    const Point start[5] = {{150, 120}, {1700, 220}, {1350, 980}, {450, 900}, {960, 540}};
    const Point velocity[5] = {{9, 6}, {-8, 11}, {-11, -5}, {10, -9}, {6, 13}};
    auto vertex = [&](int v) { return Point{start[v].x + slot * velocity[v].x, start[v].y + slot * velocity[v].y}; };
    for (int v = 0; v < 5; ++v) {
        const Point from = vertex(v), to = vertex((v + 1) % 5);
        const gdi::LineRasterizer path(from, to);
        path.draw(screen, path.stepsInside(screen.bounds()), color);
        screen.markLine(from, to, color);
    }
}

struct Frame {
    gdi::Surface before{1920, 1080};
    gdi::Surface after{1920, 1080};
    gdi::Surface::Changes changes;
    int64_t changed = 0;
    std::vector<Rect> sent;  // what the screen sends: a rectangle for each band a line crosses
};

const Frame& frame() {
    static Frame* made = [] {
        auto* f = new Frame;
        for (gdi::Surface* screen : {&f->before, &f->after}) {
            for (int slot = 0; slot < 8; ++slot) drawOutline(*screen, slot, 0x40C0FF);
            screen->takeChanges();
        }
        drawOutline(f->after, 8, 0x40C0FF);
        drawOutline(f->after, 0, 0);
        f->changes = f->after.takeChanges();
        for (int y = 0; y < 1080; ++y)
            for (int x = 0; x < 1920; ++x) f->changed += f->before.at(x, y) != f->after.at(x, y);
        shared::ScreenDifference difference;
        difference.update(f->after, f->changes, {f->after.data(), 1920}, false);
        f->sent = difference.rectangles();
        return f;
    }();
    return *made;
}

int64_t coveredPixels(const std::vector<Rect>& damage) {
    std::vector<bool> in(size_t(1920) * 1080, false);
    for (const Rect& r : damage)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) in[size_t(y) * 1920 + size_t(x)] = true;
    int64_t count = 0;
    for (bool pixel : in) count += pixel;
    return count;
}

void report(benchmark::State& state, const std::vector<Rect>& damage) {
    state.counters["rectangles"] = double(damage.size());
    state.counters["times_changed"] = double(coveredPixels(damage)) / double(frame().changed);
}

void BM_FewDamage(benchmark::State& state) {
    const Frame& f = frame();
    std::vector<Rect> damage;
    for (auto _ : state) {
        damage = wayland::surfaceDamage(f.sent, f.after.bounds(), wayland::DamageFit::Few);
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
        for (const wayland::DamageBox& box : wayland::changeBoxes(f.changes, f.after.bounds())) boxes.push_back(box.area);
        damage = wayland::surfaceDamage(boxes, f.after.bounds(), wayland::DamageFit::Close);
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
