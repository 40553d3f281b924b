#include <gtest/gtest.h>

#include <algorithm>

#include "ButtonFixture.h"
#include "text/TextDrawing.h"
#include "user/SystemMetrics.h"

namespace velquin::testing {
namespace {

using ButtonLook = ButtonFixture;
using Art = std::vector<std::string>;

// A 10 x 8 push button with no text: the outline with its corners left
// out, the light edge, the two-pixel shadow and the face.
TEST_F(ButtonLook, PushButtonsShowTheirOutlineEdgesAndPushedFace) {
    struct Case {
        const char* name;
        DWORD style;
        bool pushed;
        Art art;
    };
    const Case cases[] = {
        {"plain",
         BS_PUSHBUTTON,
         false,
         {"W########W", "#WWWWWWWs#", "#W.....ss#", "#W.....ss#", "#W.....ss#", "#Wsssssss#", "#ssssssss#",
          "W########W"}},
        {"default, one pixel thicker",
         BS_DEFPUSHBUTTON,
         false,
         {"W########W", "##########", "##WWWWWs##", "##W...ss##", "##Wsssss##", "##ssssss##", "##########",
          "W########W"}},
        {"pushed, the shadow at the top left",
         BS_PUSHBUTTON,
         true,
         {"W########W", "#ssssssss#", "#s.......#", "#s.......#", "#s.......#", "#s.......#", "#s.......#",
          "W########W"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND button = control("BUTTON", c.style, {3, 2, 13, 10});
        SendMessage(button, BM_SETSTATE, c.pushed, 0);
        paintNow();
        EXPECT_EQ(differsFromArt({3, 2}, c.art), "");
        DestroyWindow(button);
    }
}

// The pixels that the focus changes: every other pixel of one rectangle's
// outline, in black.
struct Dots {
    Rect bounds;
    std::string fault;
};
Dots focusDots(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, int width) {
    Dots dots{{}, ""};
    std::vector<Point> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) {
            const Point p{int(i) % width, int(i) / width};
            changed.push_back(p);
            dots.bounds = unite(dots.bounds, {p.x, p.y, p.x + 1, p.y + 1});
            if (after[i] != kBlack) dots.fault = "a changed pixel is not black";
        }
    if (changed.empty()) return {{}, "nothing changed"};
    for (Point p : changed) {
        const bool onOutline = p.x == dots.bounds.left || p.x == dots.bounds.right - 1 || p.y == dots.bounds.top ||
                               p.y == dots.bounds.bottom - 1;
        if (!onOutline) dots.fault = "a changed pixel lies inside the rectangle";
        if ((p.x - dots.bounds.left + p.y - dots.bounds.top) % 2 != 0) dots.fault = "neighbouring pixels both changed";
    }
    return dots;
}

TEST_F(ButtonLook, TheFocusIsADottedRectangleAroundTheTextThatMovesWithThePushedFace) {
    HWND button = control("BUTTON", BS_PUSHBUTTON, {2, 2, 42, 18}, "OK");
    Rect unpushed;
    for (bool pushed : {false, true}) {
        SCOPED_TRACE(pushed ? "pushed" : "not pushed");
        SetFocus(parent);
        SendMessage(button, BM_SETSTATE, pushed, 0);
        paintNow();
        const auto before = snapshot();
        SetFocus(button);
        paintNow();
        const Dots dots = focusDots(before, snapshot(), 48);
        EXPECT_EQ(dots.fault, "");
        // Centred on the text in the face: the face spans 3 to 40 and 3 to 15 when not pushed.
        if (!pushed) {
            unpushed = dots.bounds;
            EXPECT_LE(std::abs(dots.bounds.left + dots.bounds.right - 43), 1);
            EXPECT_LE(std::abs(dots.bounds.top + dots.bounds.bottom - 18), 1);
        } else {
            EXPECT_EQ(dots.bounds, unpushed.translated(1, 1));
        }
    }
}

// The 12 x 12 square: x marks the cross inside the border, X where the
// cross meets the border's inner ring, o that ring, which a pushed box draws black.
TEST_F(ButtonLook, ACheckBoxShowsItsMarkAndItsPushedLookInItsSquare) {
    const Art square = {"############", "#XooooooooX#", "#oxWWWWWWxo#", "#oWxWWWWxWo#", "#oWWxWWxWWo#", "#oWWWxxWWWo#",
                        "#oWWWxxWWWo#", "#oWWxWWxWWo#", "#oWxWWWWxWo#", "#oxWWWWWWxo#", "#XooooooooX#", "############"};
    struct Case {
        WORD check;
        bool pushed;
        char cross;  // for x and X
        char ring;
    };
    const Case cases[] = {{BST_UNCHECKED, false, 'W', 'W'},
                          {BST_CHECKED, false, '#', 'W'},
                          {BST_INDETERMINATE, false, 's', 'W'},
                          {BST_UNCHECKED, true, 0, '#'},
                          {BST_CHECKED, true, '#', '#'}};
    HWND box = control("BUTTON", BS_AUTO3STATE, {2, 2, 40, 16});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "check " << c.check << (c.pushed ? ", pushed" : ""));
        SendMessage(box, BM_SETCHECK, c.check, 0);
        SendMessage(box, BM_SETSTATE, c.pushed, 0);
        paintNow();
        Art expected = square;
        for (std::string& row : expected)
            for (char& pixel : row) {
                if (pixel == 'o') pixel = c.ring;
                if (pixel == 'X') pixel = c.cross ? c.cross : c.ring;
                if (pixel == 'x') pixel = c.cross ? c.cross : 'W';
            }
        // The square is centred in the height, at the left.
        EXPECT_EQ(differsFromArt({2, 3}, expected), "");
    }
}

TEST_F(ButtonLook, TextOnTheLeftPutsTheSquareAtTheRight) {
    control("BUTTON", BS_CHECKBOX | BS_LEFTTEXT, {2, 2, 40, 16});
    EXPECT_EQ(differsFromArt({28, 3}, {"############", "#WWWWWWWWWW#"}), "");
    EXPECT_EQ(pixel(2, 3), kWhite);
}

TEST_F(ButtonLook, ARadioButtonIsACircleWithADotWhenChecked) {
    HWND radio = control("BUTTON", BS_RADIOBUTTON, {0, 0, 40, 12});
    // Outside the circle the square's corners are the dialog's face; its top line is black in the middle.
    EXPECT_EQ(differsFromArt({0, 0}, {"WWWW####WWWW", "WW##WWWW##WW"}), "");
    EXPECT_EQ(differsFromArt({5, 5}, {"WW", "WW"}), "");
    SendMessage(radio, BM_SETCHECK, 1, 0);
    paintNow();
    EXPECT_EQ(differsFromArt({4, 4}, {"W##W", "####", "####", "W##W"}), "");
}

TEST_F(ButtonLook, AGroupBoxIsAFrameWhoseTopLineItsTextBreaksAndItPaintsNothingInside) {
    control("BUTTON", BS_GROUPBOX, {0, 0, 48, 32}, "Ab");
    const int line = font().height() / 2;
    const int textWidth = text::lineWidth(font(), "Ab", true);
    const int gapLeft = user::SystemMetrics::kGroupIndent - user::SystemMetrics::kGroupTextGap;
    const int gapRight = user::SystemMetrics::kGroupIndent + textWidth + user::SystemMetrics::kGroupTextGap;
    ASSERT_LT(gapRight, 47);
    const int textLeft = user::SystemMetrics::kGroupIndent;
    for (int x = 0; x < 48; ++x) {
        SCOPED_TRACE(x);
        // The text's own ink may cross the line; the margins beside it are clear.
        if (x < gapLeft || x >= gapRight) {
            EXPECT_EQ(pixel(x, line), kBlack);
        }
        if ((x >= gapLeft && x < textLeft) || (x >= textLeft + textWidth && x < gapRight)) {
            EXPECT_EQ(pixel(x, line), kWhite);
        }
        EXPECT_EQ(pixel(x, 31), kBlack);
    }
    for (int y = line; y < 32; ++y) EXPECT_EQ(pixel(0, y) | pixel(47, y), kBlack) << y;
    EXPECT_EQ(pixel(20, 24), 0x008000u) << "the parent's colour inside";
}

}  // namespace
}  // namespace velquin::testing
