// What the intro's tests share: a saver-sized window on a fresh headless
// platform, the intro run one tick at a time, and the calls of each tick read
// back from the call trace.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/CallTrace.h"
#include "support/TestPlatform.h"

#include <windows.h>

namespace velquin::testing {

// The drawing calls of the intro effects.
bool isDrawing(const TraceRecord& call);
int countDrawing(const std::vector<TraceRecord>& calls);
std::vector<TraceRecord> onlyNamed(const std::vector<TraceRecord>& calls, std::string_view name);

// The pens and brushes of one tick as words: "new pen", "new brush", "new
// hollow" (each only with the arguments of black or hollow), "select X",
// "restore X" (the object that selecting X replaced goes back), "delete X",
// and "draw" for a run of drawing calls. Anything else shows as its call.
std::vector<std::string> objectSequence(const std::vector<TraceRecord>& calls);

// A pattern with no black pixel, different in every column and row.
uint32_t desktopPixel(int x, int y);

// A fresh platform whose screen shows desktopPixel, a full-screen window over
// it that leaves the image alone, the program's records as at start, and
// (when given) "introType" in control.ini.
class IntroScreen {
public:
    explicit IntroScreen(Size screen, std::optional<std::string> introType = std::nullopt);
    ~IntroScreen();

    Platform& platform() { return test_.platform(); }
    HWND window() const { return window_; }
    Size size() const { return size_; }

    // One IntroTick; the calls it made are in calls().
    WORD tick();
    const std::vector<TraceRecord>& calls() const { return calls_; }
    // The handle of the tick's device context, as JSON text.
    std::string dc() const;

    // The cursor's display count, read without changing it (and untraced).
    short cursorCount();
    int livePensAndBrushes();

    uint32_t pixel(int x, int y);
    std::vector<uint32_t> snapshot();
    // Every pixel as expected(x, y); the failure names the first wrong one.
    ::testing::AssertionResult screenIs(const std::function<uint32_t(int x, int y)>& expected);
    ::testing::AssertionResult screenIsBlack();

    std::string settingsText() const;
    const std::filesystem::path& settingsDir() const { return test_.settingsDir(); }

private:
    TestPlatform test_;
    Size size_;
    HWND window_;
    std::vector<TraceRecord> calls_;
};

// How many ticks draw for each kind on a W x H screen.
int drawingTicksOfKind(int kind, int width, int height);

}  // namespace velquin::testing
