/*
 * Checks painting by looking at the pixels of a small screen as well as at the messages. Erasing
 * gives the lower window red and the upper one blue, and a direct draw turns the lower one green,
 * so a pixel's colour tells how it last got there. The tests cover, uncover, hide and destroy
 * windows, then compare the whole screen with a function from position to colour. Two read the
 * update region between DestroyWindow and the next pump, because painting would empty it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/UserFixture.h"
#include "support/PixelCheck.h"
#include "gdi/Surface.h"
#include "user/MessageLoop.h"
#include "user/Painting.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowTree.h"

namespace velquin::testing {
namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
// The two rectangles overlap in {8, 8, 24, 24}; each also has a part of its own, and two corners
// of the screen stay desktop.
constexpr Rect kLower{0, 0, 24, 24};
constexpr Rect kUpper{8, 8, 32, 32};

// A lower window erased red and an upper one erased blue over it, on a
// desktop with a pattern of its own.
class Painting : public UserFixture {
protected:
    // The pattern is on the screen before setDesktopPicture is called and before any window opens,
    // so that uncovered desktop can be painted back from it.
    Painting() : UserFixture({32, 32}) {
        gdi::Surface& screen = platform().screen();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) screen.at(x, y) = desktop(x, y);
        platform().user().setDesktopPicture();
    }
    // Every position has its own colour: x * 8 goes into the green byte and y * 8 into the blue
    // one, up to 248 at 31. A shifted copy therefore shows, and no desktop pixel can equal kRed,
    // kBlue or kGreen.
    static uint32_t desktop(int x, int y) { return uint32_t(x * 8) << 8 | uint32_t(y * 8); }

    void openLower() {
        lower = topLevel(recordingClass(0, CreateSolidBrush(RGB(255, 0, 0))), kLower);
        pumpUntilIdle();
    }
    void openUpper(UINT classStyle) {
        upper = topLevel(recordingClass(classStyle, CreateSolidBrush(RGB(0, 0, 255))), kUpper);
        pumpUntilIdle();
    }
    // Draws through a DC outside WM_PAINT and leaves no update region for it. Green then marks
    // pixels untouched since, while any part erased again turns red.
    void drawLowerGreen() {
        HDC dc = GetDC(lower);
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        RECT all{0, 0, 24, 24};
        FillRect(dc, &all, green);
        ReleaseDC(lower, dc);
        DeleteObject(green);
    }

    // "" when every pixel holds what expected says, else where the first wrong one is.
    std::string firstWrongPixel(const std::function<uint32_t(int, int)>& expected) {
        // The qualification is needed: the plain name would find this member and not the function
        // it wraps.
        return testing::firstWrongPixel(platform().screen(), platform().screen().bounds(), expected);
    }
    // Only the painting messages: activation and the pointer move on as well.
    std::string paintingOf(HWND window) const {
        std::vector<UINT> painting;
        for (UINT m : messagesOf(window))
            if (m == WM_PAINT || m == WM_ERASEBKGND) painting.push_back(m);
        return describe(painting);
    }
    static bool in(const Rect& r, int x, int y) { return r.contains({x, y}); }

    // Set by openLower and openUpper, or by the test itself; a test must open a window before it
    // uses its handle.
    HWND lower;
    HWND upper;
};

TEST_F(Painting, WindowsEraseWithTheirClassBrushAndADrawOfTheLowerOneStaysOffTheUpperOne) {
    openLower();
    openUpper(0);
    EXPECT_EQ(firstWrongPixel([](int x, int y) {
                  return in(kUpper, x, y) ? kBlue : in(kLower, x, y) ? kRed : desktop(x, y);
              }),
              "");
    drawLowerGreen();
    EXPECT_EQ(firstWrongPixel([](int x, int y) {
                  return in(kUpper, x, y) ? kBlue : in(kLower, x, y) ? kGreen : desktop(x, y);
              }),
              "");
}

TEST_F(Painting, TopmostWindowsStayAboveLaterOnes) {
    // Opened first on purpose: an ordinary window opened later would go on top, so only
    // WS_EX_TOPMOST can keep the blue one above.
    upper = topLevel(recordingClass(0, CreateSolidBrush(RGB(0, 0, 255))), kUpper, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
    openLower();
    EXPECT_EQ(firstWrongPixel([](int x, int y) {
                  return in(kUpper, x, y) ? kBlue : in(kLower, x, y) ? kRed : desktop(x, y);
              }),
              "");
}

TEST_F(Painting, AWindowThatGoesUncoversExactlyItsAreaBelow) {
    openLower();
    openUpper(0);
    drawLowerGreen();
    log.clear();
    DestroyWindow(upper);
    Rect overlap = intersect(kLower, kUpper);
    // Has to be read before the pump, which paints the window and so clears the region.
    EXPECT_TRUE(platform().user().painting().updateRegion(lower).equals(overlap));
    pumpUntilIdle();
    EXPECT_EQ(paintingOf(lower), "PAINT ERASEBKGND");
    EXPECT_EQ(firstWrongPixel([&](int x, int y) {
                  return in(overlap, x, y) ? kRed : in(kLower, x, y) ? kGreen : desktop(x, y);
              }),
              "")
        << "the desktop is painted from its wallpaper at once, the window below by its erase";
}

TEST_F(Painting, SavedBitsComeBackAndNothingBelowIsRepainted) {
    openLower();
    drawLowerGreen();
    openUpper(CS_SAVEBITS);
    log.clear();
    DestroyWindow(upper);
    // The saved pixels already restored what was covered, so nothing of the lower window needs
    // painting. Its green survives below, where an erase would have made it red.
    EXPECT_TRUE(platform().user().painting().updateRegion(lower).empty());
    pumpUntilIdle();
    EXPECT_EQ(paintingOf(lower), "");
    EXPECT_EQ(firstWrongPixel([](int x, int y) { return in(kLower, x, y) ? kGreen : desktop(x, y); }), "");
}

TEST_F(Painting, SavedBitsGoStaleWhenAWindowBelowChanges) {
    openLower();
    openUpper(CS_SAVEBITS);
    ShowWindow(lower, SW_HIDE);  // under the upper window: what it kept is out of date
    DestroyWindow(upper);
    // Putting the saved pixels back would show the red of a window now hidden. There is no pump
    // before this check, as the desktop is painted within the calls.
    EXPECT_EQ(firstWrongPixel([](int x, int y) { return desktop(x, y); }), "");
}

// Over the desktop alone the desktop picture stands in for the saved pixels;
// over anything else they are copied. Either way the screen comes back.
TEST_F(Painting, SavedBitsOverTheDesktopAloneKeepNoCopy) {
    // The order matters: the lower window opened in the second round stays open, so the desktop
    // case has to come first.
    for (bool overLower : {false, true}) {
        SCOPED_TRACE(overLower ? "over a window" : "over the desktop");
        if (overLower) openLower();
        openUpper(CS_SAVEBITS);
        // Refers to the window inside the tree, so it is used only before DestroyWindow.
        const user::Window& saver = *platform().user().tree().find(upper);
        ASSERT_TRUE(saver.savedBits);
        EXPECT_EQ(saver.savedBits->desktop, !overLower);
        EXPECT_EQ(saver.savedBits->pixels.empty(), !overLower);
        DestroyWindow(upper);
        pumpUntilIdle();
        EXPECT_EQ(firstWrongPixel([&](int x, int y) { return overLower && in(kLower, x, y) ? kRed : desktop(x, y); }),
                  "");
    }
}

TEST_F(Painting, ValidatingWithoutEraseAndUpdateWindow) {
    openLower();
    log.clear();
    RECT part{2, 2, 4, 4};
    // FALSE asks for no erase, so the later paint must come without WM_ERASEBKGND. UpdateWindow
    // delivers WM_PAINT within the call, which is why log is read without pumping.
    InvalidateRect(lower, &part, FALSE);
    UpdateWindow(lower);
    EXPECT_EQ(describe(messagesOf(lower)), "PAINT") << "no erase was asked for";
    EXPECT_TRUE(platform().user().loop().nothingWaiting());
}

}  // namespace
}  // namespace velquin::testing
