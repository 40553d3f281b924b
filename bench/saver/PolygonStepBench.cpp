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
#include "support/TestPlatform.h"

namespace {

constexpr int kCycle = 4096;

benchmark::State* runningState = nullptr;
bool bareOutline = false;
double pixelsPerOutline = 0;

LRESULT CALLBACK BenchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

HWND startTrail(HINSTANCE instance) {
    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = BenchWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "PolygonBench";
    RegisterClass(&windowClass);
    HWND window = CreateWindowEx(WS_EX_TOPMOST, "PolygonBench", "", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr,
                                 nullptr, instance, nullptr);
    SaverSettings.xPosition = 960;
    SaverSettings.yPosition = 540;
    SaverSettings.xVelocity = 2;
    SaverSettings.yVelocity = 3;
    SaverSettings.usedLines = 5;
    PolygonStart();
    for (int step = 0; step < 2000; ++step) PolygonStep(window);
    return window;
}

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
    HWND window = startTrail(instance);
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

// Keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                microseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> microseconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto tick = reporter.microseconds.find("BM_PolygonStepTick");
    auto bare = reporter.microseconds.find("BM_BarePolyline");
    if (tick != reporter.microseconds.end() && bare != reporter.microseconds.end() && bare->second > 0) {
        std::printf("PolygonStep tick at 1920x1080: %.2f us (goal under 10 us); one bare Polyline of the same "
                    "outline: %.2f us (%.0f pixels); ratio %.2f\n",
                    tick->second, bare->second, pixelsPerOutline, tick->second / bare->second);
    }
    auto encode = reporter.microseconds.find("BM_EncodePassword");
    auto upper = reporter.microseconds.find("BM_AnsiUpperOnly");
    if (encode != reporter.microseconds.end() && upper != reporter.microseconds.end() && upper->second > 0) {
        std::printf("EncodePassword of 20 characters: %.3f us (goal under 1 us); AnsiUpper of the same text "
                    "alone: %.3f us; ratio %.2f\n",
                    encode->second, upper->second, encode->second / upper->second);
    }
    benchmark::Shutdown();
    return 0;
}
