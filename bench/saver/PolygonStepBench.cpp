// One whole tick of the polygon trail at 1920 x 1080 (GetDC, both pens, two
// outlines, ReleaseDC), against one bare Polyline of the same outline,
// measured in the same run. Goal: a tick under 10 us.
//
// Both benchmarks go through the same cycle of ticks: from one state of the
// trail, spread over the screen from a pinned clock, the tick benchmark runs
// kCycle steps and starts again from that state; the bare benchmark draws
// the new outline of each of those steps with one Polyline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "animation/Polygon.h"
#include "animation/Random.h"
#include "host/ProgramData.h"
#include "resources/Module.h"
#include "settings/SettingsStore.h"
#include "common/PolygonTrail.h"
#include "common/RunTimes.h"
#include "support/TestPlatform.h"

namespace {

constexpr int kCycle = 4096;

benchmark::State* runningState = nullptr;
bool bareOutline = false;
double pixelsPerOutline = 0;

// The outlines that the steps of the cycle draw, computed on the records alone.
std::vector<std::vector<POINT>> outlinesOfCycle(HWND window) {
    PolygonTrailRecord savedTrail = PolygonTrail;
    DWORD savedRandom = randomState;
    std::vector<std::vector<POINT>> outlines;
    double pixels = 0;
    for (int step = 0; step < kCycle; ++step) {
        PolygonStep(window);
        std::vector<POINT> outline;
        for (int v = 0; v <= 5; ++v) outline.push_back(PolygonTrail.vertexHistory[v % 5][PolygonTrail.ringIndex]);
        for (int v = 0; v < 5; ++v)
            pixels += std::max(std::abs(outline[v + 1].x - outline[v].x), std::abs(outline[v + 1].y - outline[v].y));
        outlines.push_back(outline);
    }
    pixelsPerOutline = pixels / kCycle;
    PolygonTrail = savedTrail;
    randomState = savedRandom;
    return outlines;
}

WORD PASCAL BenchEntry(HINSTANCE instance, HINSTANCE, LPSTR, short) {
    HWND window = velquin::bench::startTrail(instance);
    benchmark::State& state = *runningState;
    PolygonTrailRecord cycleStart = PolygonTrail;
    DWORD cycleRandom = randomState;
    if (!bareOutline) {
        int step = 0;
        for (auto _ : state) {
            if (step++ == kCycle) {
                PolygonTrail = cycleStart;
                randomState = cycleRandom;
                step = 1;
            }
            PolygonStep(window);
        }
        return 0;
    }
    auto outlines = outlinesOfCycle(window);
    HDC dc = GetDC(window);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(64, 128, 192));
    HGDIOBJ old = SelectObject(dc, pen);
    size_t next = 0;
    for (auto _ : state) {
        Polyline(dc, outlines[next].data(), 6);
        if (++next == outlines.size()) next = 0;
    }
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(window, dc);
    return 0;
}

void runInTask(benchmark::State& state, bool bare) {
    velquin::PlatformConfig config;
    config.pinnedCalendarSeconds = 3900000123;
    velquin::testing::TestPlatform test({1920, 1080}, config);
    ResetProgramData();
    runningState = &state;
    bareOutline = bare;
    test.platform().runTask(&BenchEntry, ProgramModule(), "");
}

void BM_PolygonStepTick(benchmark::State& state) { runInTask(state, false); }
void BM_BarePolyline(benchmark::State& state) { runInTask(state, true); }

BENCHMARK(BM_PolygonStepTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePolyline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    velquin::bench::RunTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    auto tick = times.of("BM_PolygonStepTick");
    auto bare = times.of("BM_BarePolyline");
    if (tick && bare && *bare > 0) {
        std::printf(
            "PolygonStep tick at 1920x1080: %.2f us (goal under 10 us); one bare Polyline of the same "
            "outline: %.2f us (%.0f pixels); ratio %.2f\n",
            *tick, *bare, pixelsPerOutline, *tick / *bare);
    }
    auto encode = times.of("BM_EncodePassword");
    auto upper = times.of("BM_AnsiUpperOnly");
    if (encode && upper && *upper > 0) {
        std::printf(
            "EncodePassword of 20 characters: %.3f us (goal under 1 us); AnsiUpper of the same text "
            "alone: %.3f us; ratio %.2f\n",
            *encode, *upper, *encode / *upper);
    }
    benchmark::Shutdown();
    return 0;
}
