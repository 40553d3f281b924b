// Typing one character into an edit field: WM_CHAR handed to the field as
// the message loop hands it over, EN_UPDATE and EN_CHANGE to the parent,
// the caret moved and what changed repainted. Goal: at most 50 us a
// character. The figure and its share of the goal are printed as counters.
#include <benchmark/benchmark.h>

#include <chrono>

#include "support/TestPlatform.h"
#include "text/FontLibrary.h"
#include "user/MessageLoop.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowTree.h"

namespace {

constexpr double kGoalMicroseconds = 50;

int changes = 0;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(DWORD(lParam)) == EN_CHANGE) ++changes;
    return DefWindowProc(window, message, wParam, lParam);
}

void pumpUntilIdle(velquin::Platform& platform) {
    MSG message{};
    while (!platform.user().loop().nothingWaiting() && GetMessage(&message, HWND(), 0, 0)) DispatchMessage(&message);
}

// A field of the size of the saver's password field, in the dialogs' font.
HWND openField(velquin::Platform& platform) {
    WNDCLASS parentClass{};
    parentClass.lpfnWndProc = ParentProc;
    parentClass.hInstance = HINSTANCE(1);
    parentClass.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    parentClass.lpszClassName = "TypingParent";
    RegisterClass(&parentClass);
    HWND parent = CreateWindowEx(0, "TypingParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 120, HWND(), HMENU(),
                                 HINSTANCE(1), nullptr);
    HWND field = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 20, 40, 160, 20,
                                parent, HMENU(5), HINSTANCE(1), nullptr);
    platform.user().tree().find(field)->font = platform.fonts().find("Arial", 8, false);
    SetFocus(field);
    pumpUntilIdle(platform);
    return field;
}

void BM_TypeOneCharacter(benchmark::State& state) {
    velquin::testing::TestPlatform test({640, 480});
    HWND field = openField(test.platform());
    MSG typed{};
    typed.hwnd = field;
    typed.message = WM_CHAR;
    typed.lParam = 1;
    const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    size_t next = 0;
    changes = 0;
    double seconds = 0;
    for (auto _ : state) {
        // The field fills with 26 letters, then is emptied outside the measurement.
        if (next == 26) {
            SetWindowText(field, "");
            next = 0;
        }
        typed.wParam = WPARAM(BYTE(letters[next++]));
        auto start = std::chrono::steady_clock::now();
        DispatchMessage(&typed);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double microseconds = seconds * 1e6 / double(state.iterations());
    state.counters["us_per_character"] = microseconds;
    state.counters["share_of_goal"] = microseconds / kGoalMicroseconds;
    if (changes == 0) state.SkipWithError("the field did not change");
}

BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace
