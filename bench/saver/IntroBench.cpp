// The cost of one intro tick of every kind on large screens, against a
// full-screen memmove measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gdi/Surface.h"
#include "support/TestPlatform.h"

#include "animation/Intro.h"
#include "host/ProgramData.h"
#include "settings/SettingsStore.h"

namespace {

using Clock = std::chrono::steady_clock;
using velquin::Size;

const Size kScreens[] = {{1920, 1080}, {3840, 2160}};

// One full-screen memmove between two buffers of the screen's size.
class MemmoveTimer {
public:
    explicit MemmoveTimer(Size size) : from_(size_t(size.width) * size.height, 0x123456), to_(from_.size()) {}
    double once() {
        auto start = Clock::now();
        std::memmove(to_.data(), from_.data(), from_.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to_.data());
        benchmark::ClobberMemory();
        double spent = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        best_ = std::min(best_, spent);
        return spent;
    }
    double best() const { return best_; }

private:
    std::vector<uint32_t> from_, to_;
    double best_ = 1e30;
};

void BM_FullScreenMemmove(benchmark::State& state) {
    Size size = kScreens[state.range(0)];
    MemmoveTimer memmove(size);
    for (auto _ : state) memmove.once();
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}
BENCHMARK(BM_FullScreenMemmove)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

LRESULT CALLBACK LeaveTheImageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProc(window, message, wParam, lParam);
}

// A fresh intro of one kind over a patterned screen, as at the saver's start.
void StartIntro(velquin::Platform& platform) {
    ResetProgramData();
    std::strcpy(SaverStrings.iniFileName, "control.ini");
    auto& screen = platform.screen();
    for (int y = 0; y < screen.height(); ++y) {
        uint32_t* row = screen.row(y);
        for (int x = 0; x < screen.width(); ++x) row[x] = 0x400000u | uint32_t((x * 7) & 0xFF) << 8 | (y & 0xFF);
    }
}

// Each iteration is one whole intro, timed tick by tick. The worst tick is
// the slowest tick position of the intro, each position taken at its fastest
// over the repetitions, and the unit is the fastest memmove made between the
// ticks: on a busy machine both minima see the same conditions.
void BM_IntroTick(benchmark::State& state) {
    int kind = int(state.range(0));
    Size size = kScreens[state.range(1)];
    velquin::testing::TestPlatform test(size);
    {
        std::ofstream file(test.settingsFile(), std::ios::binary);
        file << "[Screen Saver.Velquin]\r\nintroType=" << kind << "\r\n";
    }
    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = LeaveTheImageProc;
    windowClass.lpszClassName = "IntroBenchWindow";
    RegisterClass(&windowClass);
    HWND window = CreateWindowEx(WS_EX_TOPMOST, "IntroBenchWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, short(size.width),
                                 short(size.height), HWND(), HMENU(), HINSTANCE(), nullptr);
    MemmoveTimer memmove(size);

    std::vector<double> fastestAt;
    double total = 0;
    int64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartIntro(test.platform());
        state.ResumeTiming();
        for (size_t position = 0;; ++position) {
            if (position % 16 == 0) {
                state.PauseTiming();
                memmove.once();
                state.ResumeTiming();
            }
            auto start = Clock::now();
            WORD used = IntroTick(window);
            double spent = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
            if (!used) break;
            if (position == fastestAt.size()) fastestAt.push_back(spent);
            fastestAt[position] = std::min(fastestAt[position], spent);
            total += spent;
            ++ticks;
        }
    }
    double unit = memmove.best();
    double worst = fastestAt.empty() ? 0 : *std::max_element(fastestAt.begin(), fastestAt.end());
    state.counters["ticks"] = double(fastestAt.size());
    state.counters["memmove_us"] = unit / 1000;
    state.counters["worst_tick_us"] = worst / 1000;
    state.counters["worst_x_memmove"] = worst / unit;
    state.counters["mean_x_memmove"] = ticks ? total / double(ticks) / unit : 0;
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
    DestroyWindow(window);
}
BENCHMARK(BM_IntroTick)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 13, 1), {0, 1}})
    ->ArgNames({"kind", "screen"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
