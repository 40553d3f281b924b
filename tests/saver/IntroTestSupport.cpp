/*
 * Fills a headless screen with a known pattern, covers it with a plain window and steps the intro
 * through that window. The trace is kept in memory only once the set-up is finished, and each tick
 * replaces the stored calls, so the helpers that filter, count or translate records can look at a
 * single tick. Screen checks read the platform's surface itself and don't depend on the trace.
 */
#include "saver/IntroTestSupport.h"

#include "saver/SaverTestSupport.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "gdi/Gdi.h"
#include "gdi/Surface.h"
#include "support/PixelCheck.h"

#include "animation/Intro.h"
#include "host/ProgramData.h"
#include "settings/SettingsStore.h"

namespace velquin::testing {

namespace {

LRESULT CALLBACK LeaveTheImageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The saver's window leaves its first erase undone; this one leaves all.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

bool isDrawing(const TraceRecord& call) {
    return call.kind == "call" && (call.name == "Rectangle" || call.name == "BitBlt" || call.name == "StretchBlt");
}

int countDrawing(const std::vector<TraceRecord>& calls) {
    return int(std::count_if(calls.begin(), calls.end(), isDrawing));
}

std::vector<TraceRecord> onlyNamed(const std::vector<TraceRecord>& calls, std::string_view name) {
    std::vector<TraceRecord> named;
    for (const auto& call : calls)
        if (call.kind == "call" && call.name == name) named.push_back(call);
    return named;
}

// The two maps follow handles through the calls. If CreatePen returns 5 and selecting 5 returns 9,
// made[5] and replaced[9] are both "pen", so a later select of 9 reads "restore pen". Calls that
// neither draw nor handle objects, such as GetDC, add no word.
std::vector<std::string> objectSequence(const std::vector<TraceRecord>& calls) {
    std::vector<std::string> words;
    std::map<std::string, std::string> made;      // handle -> role
    std::map<std::string, std::string> replaced;  // handle -> role whose select replaced it
    for (const auto& call : calls) {
        if (call.kind != "call") continue;
        if (isDrawing(call)) {
            if (words.empty() || words.back() != "draw") words.push_back("draw");
        } else if (call.name == "CreatePen" && call.text() == "CreatePen(0,1,0)") {
            made[call.result] = "pen";
            words.push_back("new pen");
        } else if (call.name == "CreateSolidBrush" && call.text() == "CreateSolidBrush(0)") {
            made[call.result] = "brush";
            words.push_back("new brush");
        } else if (call.name == "CreateBrushIndirect" && call.text() == "CreateBrushIndirect([1,0,4])") {
            made[call.result] = "hollow";
            words.push_back("new hollow");
        } else if (call.name == "SelectObject" && made.count(call.arguments.at(1))) {
            // SelectObject returns the object it pushes out, the handle that has to come back
            // later. made is tested before replaced, so selecting an object from made again reads
            // "select", not "restore".
            replaced[call.result] = made[call.arguments.at(1)];
            words.push_back("select " + made[call.arguments.at(1)]);
        } else if (call.name == "SelectObject" && replaced.count(call.arguments.at(1))) {
            words.push_back("restore " + replaced[call.arguments.at(1)]);
        } else if (call.name == "DeleteObject" && made.count(call.arguments.at(0)) && call.result == "1") {
            words.push_back("delete " + made[call.arguments.at(0)]);
        } else if (call.name.starts_with("Create") || call.name == "SelectObject" || call.name == "DeleteObject") {
            // Other arguments, unknown handles and failed deletes end up here with their result,
            // so a test sees them as an unexpected word.
            words.push_back(call.text() + "=" + call.result);
        }
    }
    return words;
}

uint32_t desktopPixel(int x, int y) {
    // For x = 300 and y = 5 the parts are 0x2C00, 0x05 and 0x10000, which with the fixed bit give
    // 0x412C05. That bit keeps (0, 0) from being black.
    return 0x400000u | (uint32_t(x & 0xFF) << 8) | uint32_t(y & 0xFF) | (uint32_t((x >> 8) & 0x3F) << 16);
}

IntroScreen::IntroScreen(Size screen, std::optional<std::string> introType) : test_(screen), size_(screen) {
    if (introType)
        saver::testing::writeFile(test_.settingsFile(), "[Screen Saver.Velquin]\r\nintroType=" + *introType + "\r\n");
    ResetProgramData();
    // What LoadSaverStrings puts there during the saver window's creation.
    std::strcpy(SaverStrings.iniFileName, "control.ini");

    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = LeaveTheImageProc;
    windowClass.lpszClassName = "IntroTestWindow";
    RegisterClass(&windowClass);
    window_ = CreateWindowEx(WS_EX_TOPMOST, "IntroTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, short(screen.width),
                             short(screen.height), HWND(), HMENU(), HINSTANCE(), nullptr);

    // Painted after the window is created, so nothing its creation drew is left in the pattern.
    auto& surface = platform().screen();
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) surface.at(x, y) = desktopPixel(x, y);
    platform().trace().keepInMemory(true);
    platform().trace().clearLines();
}

IntroScreen::~IntroScreen() {
    // The platform belongs to a member and outlives this body, so the window can still be
    // destroyed through it.
    platform().trace().keepInMemory(false);
    if (IsWindow(window_)) DestroyWindow(window_);
}

WORD IntroScreen::tick() {
    // Drops what the test itself called since the last tick.
    platform().trace().clearLines();
    WORD result = IntroTick(window_);
    calls_ = parseTrace(platform().trace().lines());
    platform().trace().clearLines();
    return result;
}

std::string IntroScreen::dc() const {
    for (const auto& call : calls_)
        if (call.name == "GetDC") return call.result;
    return "no GetDC";
}

short IntroScreen::cursorCount() {
    platform().trace().keepInMemory(false);
    // ShowCursor returns the new count, so the pair ends where it began: from -1 it gives 0, then
    // -1 again.
    ShowCursor(TRUE);
    short count = ShowCursor(FALSE);
    platform().trace().keepInMemory(true);
    return count;
}

int IntroScreen::livePensAndBrushes() { return platform().gdi().livePens() + platform().gdi().liveBrushes(); }

uint32_t IntroScreen::pixel(int x, int y) { return platform().screen().at(x, y); }

std::vector<uint32_t> IntroScreen::snapshot() {
    auto& surface = platform().screen();
    return std::vector<uint32_t>(surface.data(), surface.data() + size_t(surface.width()) * surface.height());
}

::testing::AssertionResult IntroScreen::screenIs(const std::function<uint32_t(int, int)>& expected) {
    auto& surface = platform().screen();
    std::string wrong = firstWrongPixel(surface, surface.bounds(), expected);
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong;
}

::testing::AssertionResult IntroScreen::screenIsBlack() {
    return screenIs([](int, int) { return 0u; });
}

std::string IntroScreen::settingsText() const { return readWholeFile(test_.settingsFile()); }

// A 640 x 480 screen gives 240 ticks for kind 0, 120 for kinds 3 and 4, 80 for 5 and 6, and 7 for
// kind 11. The added 1, 3, 7 and 63 round the divisions up, so a last partial step counts as well.
int drawingTicksOfKind(int kind, int width, int height) {
    int smaller = std::min(width, height);
    switch (kind) {
        case 0: return (smaller + 1) / 2;
        case 1: return 32;
        case 2: return 128;
        case 3:
        case 4: return (height + 3) / 4;
        case 5:
        case 6: return (width + 7) / 8;
        case 7:
        case 8:
        case 9:
        case 10: return 127;
        case 11: return (smaller + 63) / 64 - 1;
        case 12: return 384;
        default: return 0;
    }
}

}  // namespace velquin::testing
