// GDI's hot paths at three screen sizes, each against memmove or memset of
// the same bytes in the same run; the ratios are printed at the end. The
// stretch is measured with each instruction set the processor runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Platform.h"
#include "display/headless/HeadlessDisplay.h"
#include "gdi/BuiltinDesktop.h"
#include "gdi/Gdi.h"
#include "gdi/InstructionSet.h"
#include "gdi/PackedPicture.h"
#include "gdi/Surface.h"

namespace {

using velquin::Platform;
using velquin::Size;
using velquin::gdi::InstructionSet;

// One platform at a time, made again when the size or the instruction set changes.
class BenchScreen {
public:
    static BenchScreen& of(Size size, InstructionSet instructions = velquin::gdi::fastestInstructionSet()) {
        static std::unique_ptr<BenchScreen> current;
        if (!current || current->size_ != size || current->instructions_ != instructions) {
            current.reset();
            current = std::make_unique<BenchScreen>(size, instructions);
        }
        return *current;
    }

    BenchScreen(Size size, InstructionSet instructions) : size_(size), instructions_(instructions) {
        folder_ = std::filesystem::temp_directory_path() / ("velquin-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        velquin::PlatformConfig config;
        config.settingsDir = folder_;
        config.lockDir = folder_;
        config.instructionSet = instructions;
        platform_ = std::make_unique<Platform>(config, std::make_unique<velquin::HeadlessDisplay>(size));
        velquin::gdi::drawBuiltinDesktop(platform_->screen());
        dc = platform_->gdi().createDC({0, 0}, {platform_->screen().bounds()});
        scratch.resize(size_t(size.width) * size_t(size.height) + 64);
    }
    ~BenchScreen() {
        platform_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    short width() const { return short(size_.width); }
    short height() const { return short(size_.height); }
    HDC dc;
    std::vector<uint32_t> scratch;  // for the references

private:
    Size size_;
    InstructionSet instructions_;
    std::filesystem::path folder_;
    std::unique_ptr<Platform> platform_;
};

// A reference: memmove or memset of bytes within one buffer of the screen's size.
void memmoveBytes(benchmark::State& state, Size size, size_t bytes, size_t shiftBytes) {
    auto& buffer = BenchScreen::of(size).scratch;
    auto* base = reinterpret_cast<char*>(buffer.data());
    for (auto _ : state) {
        std::memmove(base + shiftBytes, base, bytes);
        benchmark::ClobberMemory();
    }
}

void memsetBytes(benchmark::State& state, Size size, size_t bytes) {
    auto& buffer = BenchScreen::of(size).scratch;
    for (auto _ : state) {
        std::memset(buffer.data(), 0x55, bytes);
        benchmark::ClobberMemory();
    }
}

// Another reference, of the memory a shrink must touch: each destination row
// of the shrink by 32 pixels at each side copied whole from the start of the
// source row it mostly reads, in one buffer of the screen's size. No stretch
// can read and write less; the memmove of the destination area alone stays
// in a cache of the destination's size where this does not.
void copyShrinkRows(benchmark::State& state, Size size) {
    auto& buffer = BenchScreen::of(size).scratch;
    const size_t w = size_t(size.width), h = size_t(size.height);
    const size_t rowBytes = (w - 64) * sizeof(uint32_t);
    for (auto _ : state) {
        for (size_t y = 0; y < h - 64; ++y)
            std::memcpy(buffer.data() + (y + 32) * w + 32, buffer.data() + (y * h / (h - 64)) * w, rowBytes);
        benchmark::ClobberMemory();
    }
}

struct Comparison {
    std::string subject;
    std::string reference;
    double goal;  // at most this ratio; 0 for none
};
std::vector<Comparison> comparisons;
std::map<std::string, double> microseconds;  // per iteration, by benchmark name

// Keeps each benchmark's fastest repetition for the summary: on a shared
// machine the slower ones measure the neighbours as much as the code.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            auto [at, added] = microseconds.emplace(run.run_name.str(), run.GetAdjustedRealTime());
            if (!added) at->second = std::min(at->second, run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

template <typename Body>
void add(const std::string& name, Body body) {
    benchmark::RegisterBenchmark(name.c_str(), body)->Unit(benchmark::kMicrosecond);
}

void compare(const std::string& subject, const std::string& reference, double goal) {
    comparisons.push_back({subject, reference, goal});
}

void registerSize(Size size) {
    const std::string tag = "/" + std::to_string(size.width) + "x" + std::to_string(size.height);
    const size_t w = size_t(size.width), h = size_t(size.height);

    add("BitBlt_down4" + tag, [size](benchmark::State& state) {
        BenchScreen& s = BenchScreen::of(size);
        for (auto _ : state) BitBlt(s.dc, 0, 4, s.width(), short(s.height() - 4), s.dc, 0, 0, SRCCOPY);
    });
    add("memmove_down4" + tag, [=](benchmark::State& state) { memmoveBytes(state, size, w * (h - 4) * 4, w * 4 * 4); });
    compare("BitBlt_down4" + tag, "memmove_down4" + tag, 1.5);

    add("BitBlt_right8" + tag, [size](benchmark::State& state) {
        BenchScreen& s = BenchScreen::of(size);
        for (auto _ : state) BitBlt(s.dc, 8, 0, short(s.width() - 8), s.height(), s.dc, 0, 0, SRCCOPY);
    });
    add("memmove_right8" + tag, [=](benchmark::State& state) { memmoveBytes(state, size, (w - 8) * h * 4, 8 * 4); });
    compare("BitBlt_right8" + tag, "memmove_right8" + tag, 1.5);

    const std::pair<const char*, DWORD> operations[] = {
        {"SRCCOPY", SRCCOPY}, {"SRCAND", SRCAND}, {"SRCINVERT", SRCINVERT}, {"MERGECOPY", MERGECOPY}};
    add("memmove_block128" + tag, [=](benchmark::State& state) { memmoveBytes(state, size, 128 * 128 * 4, 64 * 4); });
    for (const auto& operation : operations) {
        const DWORD rop = operation.second;
        const std::string subject = std::string("BitBlt_block128_") + operation.first + tag;
        add(subject, [size, rop](benchmark::State& state) {
            BenchScreen& s = BenchScreen::of(size);
            for (auto _ : state) BitBlt(s.dc, 200, 150, 128, 128, s.dc, 100, 100, rop);
        });
        compare(subject, "memmove_block128" + tag, 0);
    }

    add("memmove_shrink32" + tag,
        [=](benchmark::State& state) { memmoveBytes(state, size, (w - 64) * (h - 64) * 4, 64 * 4); });
    for (InstructionSet instructions : velquin::gdi::supportedInstructionSets()) {
        const std::string subject = std::string("StretchBlt_shrink32_") + velquin::gdi::nameOf(instructions) + tag;
        add(subject, [size, instructions](benchmark::State& state) {
            BenchScreen& s = BenchScreen::of(size, instructions);
            for (auto _ : state)
                StretchBlt(s.dc, 32, 32, short(s.width() - 64), short(s.height() - 64), s.dc, 0, 0, s.width(),
                           s.height(), SRCCOPY);
        });
        compare(subject, "memmove_shrink32" + tag, 3.0);
        compare(subject, "copy_rows_shrink32" + tag, 0);
    }
    add("copy_rows_shrink32" + tag, [size](benchmark::State& state) { copyShrinkRows(state, size); });

    add("FillRect_screen" + tag, [size](benchmark::State& state) {
        BenchScreen& s = BenchScreen::of(size);
        const RECT all{0, 0, s.width(), s.height()};
        HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
        for (auto _ : state) FillRect(s.dc, &all, brush);
        DeleteObject(brush);
    });
    add("memset_screen" + tag, [=](benchmark::State& state) { memsetBytes(state, size, w * h * 4); });
    compare("FillRect_screen" + tag, "memset_screen" + tag, 1.2);

    // The desktop's picture is packed at the start, before the first frame:
    // a plain desktop (Xvfb's, a solid colour) against a write of its bytes.
    add("PackedPicture_black" + tag, [size](benchmark::State& state) {
        const velquin::gdi::Surface black(size.width, size.height);
        for (auto _ : state) benchmark::DoNotOptimize(velquin::gdi::PackedPicture(black).packedBytes());
    });
    compare("PackedPicture_black" + tag, "memset_screen" + tag, 0);
    // And read back whole when the saver's window shows over it.
    add("PackedPicture_black_isShownOn" + tag, [size](benchmark::State& state) {
        const velquin::gdi::Surface black(size.width, size.height);
        const velquin::gdi::PackedPicture picture(black);
        for (auto _ : state) benchmark::DoNotOptimize(picture.isShownOn(black, black.bounds()));
    });
    compare("PackedPicture_black_isShownOn" + tag, "memset_screen" + tag, 0);

    add("Rectangle_outline" + tag, [size](benchmark::State& state) {
        BenchScreen& s = BenchScreen::of(size);
        HGDIOBJ old = SelectObject(s.dc, GetStockObject(NULL_BRUSH));
        for (auto _ : state) Rectangle(s.dc, 0, 0, s.width(), s.height());
        SelectObject(s.dc, old);
    });
    add("memset_outline" + tag, [=](benchmark::State& state) { memsetBytes(state, size, (2 * w + 2 * h - 4) * 4); });
    compare("Rectangle_outline" + tag, "memset_outline" + tag, 0);

    add("Polyline_5x200" + tag, [size](benchmark::State& state) {
        BenchScreen& s = BenchScreen::of(size);
        const POINT points[] = {{20, 20}, {220, 80}, {280, 280}, {80, 360}, {120, 160}, {320, 200}};
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 100, 0));
        HGDIOBJ old = SelectObject(s.dc, pen);
        for (auto _ : state) Polyline(s.dc, points, 6);
        SelectObject(s.dc, old);
        DeleteObject(pen);
    });
    add("memset_1000px" + tag, [=](benchmark::State& state) { memsetBytes(state, size, 1000 * 4); });
    compare("Polyline_5x200" + tag, "memset_1000px" + tag, 0);
}

void printSummary() {
    std::printf("\nInstruction sets this processor runs:");
    for (InstructionSet instructions : velquin::gdi::supportedInstructionSets())
        std::printf(" %s", velquin::gdi::nameOf(instructions));
    std::printf("\nRatios measured in this run (subject / reference):\n");
    for (const Comparison& c : comparisons) {
        auto subject = microseconds.find(c.subject);
        auto reference = microseconds.find(c.reference);
        if (subject == microseconds.end() || reference == microseconds.end()) continue;
        const double ratio = subject->second / reference->second;
        std::printf("  %-36s %9.2f us / %-28s %9.2f us = %6.2f", c.subject.c_str(), subject->second,
                    c.reference.c_str(), reference->second, ratio);
        if (c.goal > 0) std::printf("   goal <= %.1f: %s", c.goal, ratio <= c.goal ? "met" : "MISSED");
        std::printf("\n");
    }
    for (const auto& [name, time] : microseconds)
        if (name.rfind("Polyline_5x200", 0) == 0)
            std::printf("  %-36s %9.3f us   goal < 2 us: %s\n", name.c_str(), time, time < 2.0 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    for (Size size : {Size{640, 480}, Size{1920, 1080}, Size{3840, 2160}}) registerSize(size);
    // Five repetitions of each, interleaved at random so that a busy spell of
    // the machine does not fall on one side of a comparison only; flags
    // given on the command line come later and win.
    std::vector<char*> arguments{argv[0]};
    std::string repetitions = "--benchmark_repetitions=5", interleaving = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(repetitions.data());
    arguments.push_back(interleaving.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    argc = int(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary();
    return 0;
}
