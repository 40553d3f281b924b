/*
 * Moves a dialog by mouse and by keyboard and checks where it ends up, what is left on the screen
 * and how the outline travels meanwhile. The fixture paints a desktop whose colour depends on the
 * position, so that a pixel left behind or repainted from the wrong place shows. Input is only
 * scheduled or posted at first; runInput then plays it through the move's loop. A message filter
 * hook watches the outline from inside that loop and hands its findings to the test through two
 * globals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/FrameFixture.h"
#include "gdi/Surface.h"
#include "support/PixelCheck.h"
#include "user/User.h"

namespace velquin::testing {
namespace {

// Red counts columns and green counts rows, so neighbouring pixels differ: desktop(10, 10) is
// 0x141E40.
uint32_t desktop(int x, int y) { return uint32_t(x * 2) << 16 | uint32_t(y * 3) << 8 | 0x40; }

class Move : public FrameFixture {
protected:
    // The screen is filled before setDesktopPicture is called, since firstWrongPixelOutside
    // expects uncovered places to come back as desktop().
    Move() {
        gdi::Surface& screen = platform().screen();
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) screen.at(x, y) = desktop(x, y);
        platform().user().setDesktopPicture();
    }

    // Only schedules the input, so runInput has to follow. The release comes at 900, well after
    // the moves at 20, which leaves room for an Escape to end the drag first. The path needs at
    // least one point, where the button goes down.
    void drag(std::vector<Point> path, const std::string& keysOnTheWay = "") {
        display().schedule(display().now() + 10, buttonEvent(MouseButton::Left, true, path[0].x, path[0].y));
        for (Point p : path) display().schedule(display().now() + 20, moveEvent(p.x, p.y));
        press(keysOnTheWay);
        display().schedule(display().now() + 900, buttonEvent(MouseButton::Left, false, path.back().x, path.back().y));
    }

    // "" when every pixel outside the window shows the desktop: the old place
    // was repainted and no outline is left.
    std::string firstWrongPixelOutside(const RECT& window) {
        return firstWrongPixel(platform().screen(), platform().screen().bounds(), [&](int x, int y) {
            // Pixels inside the window are compared with themselves and so cannot fail; right and
            // bottom are exclusive.
            bool inside = x >= window.left && x < window.right && y >= window.top && y < window.bottom;
            return inside ? pixel(x, y) : desktop(x, y);
        });
    }
};

TEST_F(Move, TheCaptionDragsAnOutlineAndTheArrowKeysMoveItTheWindowFollowsOnRelease) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        Point moved;
    } cases[] = {
        {"a drag of the caption",
         [this](HWND) {
             drag({{40, 14}, {50, 20}, {55, 30}});
         },
         {15, 16}},
        {"a drag that Escape ends",
         [this](HWND) {
             drag({{40, 14}, {45, 20}}, "Escape");
         },
         {0, 0}},
        {"a drag off the screen's edge",
         [this](HWND) {
             // The pointer stops at the screen's corner 0, 0, so the window moves by 0 - 40 and 0
             // - 14, not by -60 and -44.
             drag({{40, 14}, {-20, -30}});
         },
         {-40, -14}},
        {"SC_MOVE and the keys",
         [this](HWND w) {
             // Posted, not sent, so that the call returns and the keys can be lined up before the
             // move's loop starts. Each arrow key moves by 8 pixels: two to the right and one down
             // give 16, 8.
             PostMessage(w, WM_SYSCOMMAND, SC_MOVE, 0);
             press("Right Right Down Enter");
         },
         {16, 8}},
        {"SC_MOVE and Escape",
         [this](HWND w) {
             PostMessage(w, WM_SYSCOMMAND, SC_MOVE, 0);
             press("Right Escape");
         },
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = dialog({10, 10, 50, 40});
        pumpUntilIdle();
        c.act(window);
        runInput();
        RECT rect;
        GetWindowRect(window, &rect);
        EXPECT_EQ(rect.left, 10 + c.moved.x);
        EXPECT_EQ(rect.top, 10 + c.moved.y);
        EXPECT_EQ(rect.right - rect.left, 40);
        EXPECT_EQ(firstWrongPixelOutside(rect), "");
        // The next case needs the bare desktop again, or this window would count as wrong pixels.
        DestroyWindow(window);
        pumpUntilIdle();
    }
}

// Where the outline's top band starts on the window's top row, each time the
// move's loop hands a message to the filter: the first pixel that is the
// inverse of what the row showed before the move.
std::vector<int>* outlineSeen = nullptr;
// Row 10 with the window in place but not yet moving. It must hold 96 pixels before the move
// starts, as the hook reads that many.
std::vector<uint32_t> rowBefore;

LRESULT CALLBACK watchOutline(short code, WPARAM, LPARAM) {
    constexpr short moveLoop = 3;
    // Other loops call the same hook with other codes; 0 lets the message go on to its loop.
    if (code != moveLoop) return 0;
    for (int x = 0; x < 96; ++x)
        if (Platform::current().screen().at(x, 10) == (rowBefore[size_t(x)] ^ 0xFFFFFF)) {
            outlineSeen->push_back(x);
            return 0;
        }
    // -1 records a moment without an outline, so a gap during the move would show up in the test's
    // list.
    outlineSeen->push_back(-1);
    return 0;
}

TEST_F(Move, TheOutlineFollowsTheKeysWhileTheWindowStays) {
    std::vector<int> seen;
    outlineSeen = &seen;
    SetWindowsHook(WH_MSGFILTER, MakeProcInstance(watchOutline, HINSTANCE(1)));
    HWND window = dialog({10, 10, 50, 40});
    pumpUntilIdle();
    for (int x = 0; x < 96; ++x) rowBefore.push_back(pixel(x, 10));
    PostMessage(window, WM_SYSCOMMAND, SC_MOVE, 0);
    press("Right Right Enter");
    runInput();
    // The hook may run several times for one position; runs of equal entries shrink to one, so 10,
    // 10, 18, 26, 26 becomes 10, 18, 26.
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{10, 18, 26})) << "where the outline stood, one step a key";
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 26);
}

}  // namespace
}  // namespace velquin::testing
