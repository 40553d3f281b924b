/*
 * Compares what a modal dialog's frame puts on the screen, and the messages it hears, with values
 * written out by hand. The picture kDialog has one letter per pixel and dialogColors turns the
 * letters into pixel values for an active or an inactive window, so one picture serves both
 * states. The tests open their windows through the fixture and let pumpUntilIdle or runInput
 * finish pending work before they look at pixels or the log. To step in before the default
 * handling, a test sets answer: a value settles the message, nullopt lets it go on.
 */
#include <gtest/gtest.h>

#include <map>

#include "support/FrameFixture.h"
#include "support/PixelCheck.h"

namespace velquin::testing {
namespace {

class Frame : public FrameFixture {
protected:
    // "" when the screen from corner on shows the picture, else the first wrong pixel.
    std::string firstWrongPixel(Point corner, const std::vector<std::string>& picture,
                                const std::map<char, uint32_t>& colors) {
        // Right and bottom are exclusive: 30 rows of 30 letters at {4, 4} cover the pixels 4 to 33
        // both ways. The picture needs at least one row, and the first row's length stands for
        // them all. A letter without a colour makes at() throw instead of passing unnoticed.
        Rect area{corner.x, corner.y, corner.x + int(picture[0].size()), corner.y + int(picture.size())};
        return testing::firstWrongPixel(platform().screen(), area, [&](int x, int y) {
            return colors.at(picture[size_t(y - corner.y)][size_t(x - corner.x)]);
        });
    }
};

// A modal dialog's frame of 30 x 30: the thick frame between two black
// lines, the caption bar above its black line, the system-menu box with its
// short bar at the caption's left; W is the client area, erased white.
// clang-format off
const std::vector<std::string> kDialog = {
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kbbbbbbbbbbbbbbbbbbbbbbbbbbbbk",
    "kbbbbbbbbbbbbbbbbbbbbbbbbbbbbk",
    "kbbkkkkkkkkkkkkkkkkkkkkkkkkbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkggggkkkkkkkkkggggkcccckbbk",
    "kbbkggggkwwwwwwwksgggkcccckbbk",
    "kbbkggggkwwwwwwwksgggkcccckbbk",
    "kbbkggggkkkkkkkkksgggkcccckbbk",
    "kbbkgggggsssssssssgggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkgggggggggggggggggkcccckbbk",
    "kbbkkkkkkkkkkkkkkkkkkkkkkkkbbk",
    "kbbkWWWWWWWWWWWWWWWWWWWWWWkbbk",
    "kbbkWWWWWWWWWWWWWWWWWWWWWWkbbk",
    "kbbkWWWWWWWWWWWWWWWWWWWWWWkbbk",
    "kbbkkkkkkkkkkkkkkkkkkkkkkkkbbk",
    "kbbbbbbbbbbbbbbbbbbbbbbbbbbbbk",
    "kbbbbbbbbbbbbbbbbbbbbbbbbbbbbk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
};
// clang-format on

std::map<char, uint32_t> dialogColors(bool active) {
    // The frame (b) and the caption bar (c) share this one value, so a change of activation must
    // recolour both. Lower-case w is the button highlight, a system colour; capital W is the
    // client area's fixed white.
    uint32_t caption = color(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    return {{'k', color(COLOR_WINDOWFRAME)},
            {'b', caption},
            {'c', caption},
            {'g', color(COLOR_BTNFACE)},
            {'w', color(COLOR_BTNHIGHLIGHT)},
            {'s', color(COLOR_BTNSHADOW)},
            {'W', 0xFFFFFF}};
}

TEST_F(Frame, ADialogsFrameAndCaptionTakeTheCaptionsColoursActiveAndInactive) {
    HWND first = dialog({4, 4, 34, 34});
    pumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(firstWrongPixel({4, 4}, kDialog, dialogColors(true)), "");

    // Placed clear of the first dialog, 50 against 34, so that neither covers the other and both
    // pictures can be compared whole.
    HWND second = dialog({50, 4, 80, 34});
    pumpUntilIdle();
    EXPECT_EQ(firstWrongPixel({4, 4}, kDialog, dialogColors(false)), "") << "the first one, now inactive";
    EXPECT_EQ(firstWrongPixel({50, 4}, kDialog, dialogColors(true)), "");

    // A deactivation that the window refuses leaves both as they are.
    answer = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // WM_NCACTIVATE with wParam 0 asks the window to show itself inactive, and a result of 0
        // refuses the change of activation. Only the second window refuses; the first would still
        // accept.
        if (window == second && message == WM_NCACTIVATE && wParam == 0) return 0;
        return std::nullopt;
    };
    // Focus on the first window would normally activate it, which starts by asking the second one
    // to give up its activation.
    SetFocus(first);
    pumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(firstWrongPixel({4, 4}, kDialog, dialogColors(false)), "");
    EXPECT_EQ(firstWrongPixel({50, 4}, kDialog, dialogColors(true)), "");
}

TEST_F(Frame, PointerInputOverTheFrameArrivesAsNonClientMessagesWithTheHitCode) {
    HWND window = dialog({4, 4, 34, 34});
    pumpUntilIdle();
    // One point for each part of the frame, given on the screen with the window at {4, 4}. {12,
    // 12} is row 8, column 8 of kDialog, inside the system-menu box; {3, 3} lies one pixel outside
    // the corner. A press of 0 means that only the hit test is checked.
    struct Case {
        Point at;  // on the screen
        short hit;
        UINT press;
    } cases[] = {
        {{12, 12}, HTSYSMENU, WM_NCLBUTTONDOWN},
        {{28, 10}, HTCAPTION, WM_NCLBUTTONDOWN},
        {{5, 20}, HTBORDER, WM_NCLBUTTONDOWN},
        {{10, 28}, HTCLIENT, WM_LBUTTONDOWN},
        {{3, 3}, HTNOWHERE, 0},
    };
    answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_NCLBUTTONDOWN) return 0;  // no menu, no move
        return std::nullopt;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        LPARAM screenPoint = MAKELONG(WORD(c.at.x), WORD(c.at.y));
        EXPECT_EQ(short(SendMessage(window, WM_NCHITTEST, 0, screenPoint)), c.hit);
        if (!c.press) continue;
        // Three cases expect the same WM_NCLBUTTONDOWN, so a press left over from the case before
        // would break the count of one.
        log.clear();
        click(c.at);
        runInput();
        auto presses = deliveriesOf(c.press);
        ASSERT_EQ(presses.size(), 1u) << describe(messages());
        if (c.hit == HTCLIENT) {
            // The client area starts at column 4, row 23 of kDialog, which is {8, 27} on the
            // screen; the click at {10, 28} therefore arrives as 2, 1.
            EXPECT_EQ(presses[0].lParam, MAKELONG(WORD(c.at.x - 8), WORD(c.at.y - 27))) << "client coordinates";
        } else {
            EXPECT_EQ(presses[0].wParam, WPARAM(c.hit));
            EXPECT_EQ(presses[0].lParam, screenPoint);
        }
        EXPECT_EQ(LOWORD(DWORD(deliveriesOf(WM_SETCURSOR).back().lParam)), WORD(c.hit));
    }
}

TEST_F(Frame, SetWindowTextRepaintsTheCaptionOnly) {
    HWND window = dialog({4, 4, 34, 34}, "Alt");
    pumpUntilIdle();
    // Drops the messages of creation and first painting, so that the exact list below holds just
    // what SetWindowText causes.
    log.clear();
    SetWindowText(window, "Neu");
    pumpUntilIdle();
    EXPECT_EQ(describe(messagesOf(window)), "SETTEXT NCPAINT") << "the client area is not painted again";
    char text[8];
    GetWindowText(window, text, sizeof text);
    EXPECT_STREQ(text, "Neu");
}

}  // namespace
}  // namespace velquin::testing
