// Dialogs against their budgets, measured in one run:
// - opening a dialog of the size and controls of the saver's configuration
//   dialog, from DialogBox to its first full paint and back: at most 2 ms;
// - a tick of the polygon trail on a 1920 x 1080 window while a dialog of the
//   password prompt's size is open over it, against the same tick without
//   it: at most 1.5 times.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "animation/Polygon.h"
#include "host/ProgramData.h"
#include "resources/Module.h"
#include "settings/SettingsStore.h"
#include "common/PolygonTrail.h"
#include "common/RunTimes.h"
#include "support/TestPlatform.h"

namespace {

// Both dialogs' controls build on these three sets, so a change to kChild reaches every control,
// while kField and kPush add the tab stop that the static texts go without.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kField = kChild | WS_BORDER | WS_TABSTOP;
constexpr DWORD kPush = kChild | WS_TABSTOP;

const DIALOGITEMTEMPLATE kConfigurationItems[] = {
    {-1, "static", "&Zeitintervall:", kChild | SS_LEFT, 4, 6, 70, 8},
    {101, "edit", "", kField, 76, 4, 16, 12},
    {-1, "static", "ms", kChild | SS_LEFT, 94, 6, 14, 8},
    {-1, "static", "Anfangs-&X-Position:", kChild | SS_LEFT, 4, 20, 70, 8},
    {102, "edit", "", kField, 76, 18, 16, 12},
    {-1, "static", "Anfangs-&Y-Position:", kChild | SS_LEFT, 4, 34, 70, 8},
    {103, "edit", "", kField, 76, 32, 16, 12},
    {-1, "static", "X-&Geschwindigkeit:", kChild | SS_LEFT, 4, 48, 70, 8},
    {104, "edit", "", kField, 76, 46, 16, 12},
    {-1, "static", "Y-Ge&schwindigkeit:", kChild | SS_LEFT, 4, 62, 70, 8},
    {105, "edit", "", kField, 76, 60, 16, 12},
    {-1, "static", "Anzahl &Linien:", kChild | SS_LEFT, 4, 76, 70, 8},
    {112, "edit", "", kField, 76, 74, 16, 12},
    {IDOK, "button", "&OK", kPush | WS_GROUP | BS_DEFPUSHBUTTON, 132, 6, 48, 14},
    {IDCANCEL, "button", "&Abbruch", kPush, 132, 24, 48, 14},
    {111, "button", "&Info ...", kPush, 132, 42, 48, 14},
    {-1, "button", "Kennworteinstellungen", kChild | BS_GROUPBOX, 4, 96, 176, 32},
    {108, "button", "&Kennwortschutz", kPush | BS_AUTOCHECKBOX, 10, 110, 84, 10},
    {109, "button", "&Setze Kennwort...", kPush, 104, 108, 72, 14},
};
const DIALOGITEMTEMPLATE kPromptItems[] = {
    {103, "static", "&Kennwort:", kChild | SS_LEFT | WS_GROUP, 14, 50, 50, 8},
    {107, "edit", "", kField | ES_PASSWORD, 68, 48, 80, 12},
    {IDOK, "button", "&OK", kPush | BS_DEFPUSHBUTTON, 48, 66, 40, 14},
    {IDCANCEL, "button", "&Abbruch", kPush, 94, 66, 40, 14},
};
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
// The leading 1 and 2 are the numbers BenchEntry passes through MAKEINTRESOURCE. The closing 19
// and 4 count the item arrays by hand and must change with them.
const DIALOGTEMPLATE kDialogs[] = {
    {1, kDialogStyle, 8, 16, 184, 130, "Velquin: Zarn 4 Olvet", "Arial", 8, kConfigurationItems, 19},
    {2, kDialogStyle, 250, 200, 182, 84, "Kennwort", "Arial", 8, kPromptItems, 4},
};

// The entry function and the dialog procedures have fixed signatures with no room for the
// benchmark's state, so it reaches them through these globals. runInTask sets runningState before
// the task starts, and BenchEntry sets trailWindow before it opens the prompt.
benchmark::State* runningState = nullptr;
HWND trailWindow;

BOOL CALLBACK OPENONCE(HWND dialog, UINT message, WPARAM, LPARAM) {
    // The timer comes only once everything is painted.
    if (message == WM_INITDIALOG) SetTimer(dialog, 1, 10, nullptr);
    if (message == WM_TIMER) EndDialog(dialog, 1);
    return message == WM_INITDIALOG;
}

// The whole measured loop runs inside one WM_TIMER message, so the dialog stays open for every
// tick and its own opening and closing are not timed.
BOOL CALLBACK TICKBEHIND(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) SetTimer(dialog, 1, 10, nullptr);
    if (message == WM_TIMER) {
        // The timer repeats every 10 ms and the loop can last far longer. Stopping it first keeps
        // a second WM_TIMER from entering the loop again with a state that is already used up.
        KillTimer(dialog, 1);
        for (auto _ : *runningState) PolygonStep(trailWindow);
        EndDialog(dialog, 1);
    }
    // Only WM_INITDIALOG is answered with TRUE, which leaves the initial focus to the dialog
    // manager; FALSE leaves other messages to their default handling.
    return message == WM_INITDIALOG;
}

const EXPORTENTRY kExports[] = {
    {"OPENONCE", reinterpret_cast<void (*)()>(OPENONCE)},
    {"TICKBEHIND", reinterpret_cast<void (*)()>(TICKBEHIND)},
};
// Each 2 is the length of the table before it, kExports and kDialogs.
const MODULEDEFINITION kModule = {
    "DIALOGBENCH", "Dialog bench", 0x030A, 4000, 5000, kExports, 2, nullptr, 0, nullptr, 0, kDialogs, 2};

enum class Subject { Open, TickAlone, TickBehind };
Subject subject;

// Each path runs the state's loop exactly once: here for Open and TickAlone, in TICKBEHIND for the
// third.
WORD PASCAL BenchEntry(HINSTANCE instance, HINSTANCE, LPSTR, short) {
    benchmark::State& state = *runningState;
    if (subject == Subject::Open) {
        FARPROC procedure = MakeProcInstance(OPENONCE, instance);
        // DialogBox is modal and returns once OPENONCE calls EndDialog, so one iteration is one
        // complete opening and closing.
        for (auto _ : state) DialogBox(instance, MAKEINTRESOURCE(1), HWND(), procedure);
        return 0;
    }
    // The trail's 2000 warm-up steps run before either loop starts and stay out of the figures;
    // both tick cases begin from the same settings.
    trailWindow = velquin::bench::startTrail(instance);
    if (subject == Subject::TickAlone) {
        for (auto _ : state) PolygonStep(trailWindow);
        return 0;
    }
    DialogBox(instance, MAKEINTRESOURCE(2), trailWindow, MakeProcInstance(TICKBEHIND, instance));
    return 0;
}

// Google Benchmark may call a benchmark several times while it settles on an iteration count, so
// each call builds its own platform with a pinned calendar and resets the program data.
void runInTask(benchmark::State& state, Subject what) {
    velquin::PlatformConfig config;
    config.pinnedCalendarSeconds = 3900000123;
    velquin::testing::TestPlatform test({1920, 1080}, config);
    ResetProgramData();
    runningState = &state;
    subject = what;
    test.platform().runTask(&BenchEntry, kModule, "");
}

void BM_OpenConfigurationSizedDialog(benchmark::State& state) { runInTask(state, Subject::Open); }
void BM_TickAlone(benchmark::State& state) { runInTask(state, Subject::TickAlone); }
void BM_TickBehindDialog(benchmark::State& state) { runInTask(state, Subject::TickBehind); }

// The unit matters beyond the console: RunTimes keeps times in it, and main prints them as
// microseconds.
BENCHMARK(BM_OpenConfigurationSizedDialog)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickBehindDialog)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    velquin::bench::RunTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    // A benchmark left out by a filter has no stored time, so its line is skipped.
    if (auto open = times.of("BM_OpenConfigurationSizedDialog"))
        std::printf("Opening the configuration dialog's size to its first full paint: %.0f us (goal at most 2000 us)\n",
                    *open);
    auto alone = times.of("BM_TickAlone");
    auto behind = times.of("BM_TickBehindDialog");
    // The ratio needs both times and a divisor above zero: 30 us behind the dialog and 20 us alone
    // give 1.50. The goal is only printed, and the exit code stays 0 even when it is exceeded.
    if (alone && behind && *alone > 0)
        std::printf("Polygon tick behind a dialog: %.2f us, without it %.2f us: ratio %.2f (goal at most 1.5)\n",
                    *behind, *alone, *behind / *alone);
    benchmark::Shutdown();
    return 0;
}
