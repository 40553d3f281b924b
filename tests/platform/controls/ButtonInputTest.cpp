/*
 * Drives button controls with scheduled mouse and key events or with direct messages, and checks
 * their state, the focus, the capture and what the parent is told. Events pass through run(),
 * which returns once their effects have settled; the state is then asked of the control by
 * SendMessage, and clicks are counted from the fixture's record. That record grows through a test,
 * so the loops that check notifications clear it between cases and destroy the control before the
 * next one takes its place.
 */
#include <gtest/gtest.h>

#include "ButtonFixture.h"
#include "controls/ButtonControl.h"
#include "user/Painting.h"
#include "user/User.h"

namespace velquin::testing {
namespace {

class ButtonInput : public ButtonFixture {
protected:
    // Schedules the event one tick ahead and pumps until the display has handed it over, then
    // drains the messages that it caused, repainting included. Checks made after run() therefore
    // see the finished effect.
    void run(const InputEvent& event) {
        display().schedule(display().now() + 1, event);
        while (display().hasPendingInput()) pumpOne();
        pumpUntilIdle();
    }
    // Masks the answer, because BM_GETSTATE also reports the mark and the focus.
    static bool pushed(HWND button) { return (SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
    // Counts since the log was last cleared and over all controls of the parent; a comparison adds
    // 0 or 1.
    size_t clicks() const {
        size_t count = 0;
        for (const Notification& n : notifications()) count += n.code == BN_CLICKED;
        return count;
    }
};

// The button spans 4 to 24 and 4 to 16 on the screen.
TEST_F(ButtonInput, APressFollowsThePointerAndOnlyAReleaseInsideClicks) {
    // 10,10, 12,8 and 20,14 lie on the button; 30,20 is past its right and bottom edges but still
    // on the 48 by 32 screen.
    const InputEvent pressInside = buttonEvent(MouseButton::Left, true, 10, 10);
    const InputEvent releaseInside = buttonEvent(MouseButton::Left, false, 12, 8);
    const InputEvent releaseOutside = buttonEvent(MouseButton::Left, false, 30, 20);
    const InputEvent moveOut = moveEvent(30, 20);
    const InputEvent moveIn = moveEvent(20, 14);
    const InputEvent spaceDown = keyEvent(VK_SPACE, true);
    const InputEvent spaceUp = keyEvent(VK_SPACE, false);
    struct Step {
        InputEvent event;
        bool pushedAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        size_t clicks;
    };
    // Moving out raises the button without ending the press, so coming back pushes it again and
    // the release still clicks. The second Space down stands for a held key's repeat and must not
    // add a click.
    const Case cases[] = {
        {"press and release inside", {{pressInside, true}, {releaseInside, false}}, 1},
        {"out while held, released outside", {{pressInside, true}, {moveOut, false}, {releaseOutside, false}}, 0},
        {"out and back in, released inside",
         {{pressInside, true}, {moveOut, false}, {moveIn, true}, {releaseInside, false}},
         1},
        {"Space down and up", {{spaceDown, true}, {spaceDown, true}, {spaceUp, false}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND button = control("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, {4, 4, 24, 16}, "", 5);
        // Space goes to the window with the focus. The log is cleared afterwards, so that nothing
        // from creating or focusing the button is counted.
        SetFocus(button);
        log.clear();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            run(c.steps[i].event);
            EXPECT_EQ(pushed(button), c.steps[i].pushedAfter) << "after step " << i;
        }
        EXPECT_EQ(clicks(), c.clicks);
        EXPECT_FALSE(GetCapture()) << "the pointer is let go";
        DestroyWindow(button);
    }
}

TEST_F(ButtonInput, APressCapturesThePointerAndTakesTheFocusButNotOnAGroupBox) {
    HWND group = control("BUTTON", BS_GROUPBOX, {0, 0, 48, 32}, "", 3);
    HWND button = control("BUTTON", BS_PUSHBUTTON, {4, 4, 24, 16}, "", 5);
    // 40,28 is inside the group box and outside the button. The later press at 10,10 lies within
    // both rectangles and has to reach the button.
    run(buttonEvent(MouseButton::Left, true, 40, 28));
    EXPECT_NE(GetFocus(), group);
    EXPECT_FALSE(GetCapture());
    run(buttonEvent(MouseButton::Left, false, 40, 28));
    run(buttonEvent(MouseButton::Left, true, 10, 10));
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(GetCapture(), button);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
    // Losing the focus while held ends the press without a click.
    SetFocus(parent);
    // The capture must be gone before the release arrives. That release is inside the button, so
    // it would click if the press were still on. The count of 0 also covers the earlier press and
    // release on the group box.
    EXPECT_FALSE(GetCapture());
    run(buttonEvent(MouseButton::Left, false, 10, 10));
    EXPECT_EQ(clicks(), 0u);
}

TEST_F(ButtonInput, AnAutomaticBoxChangesItsMarkBeforeTheParentHearsTheClick) {
    struct Case {
        DWORD style;
        std::vector<WORD> marksHeard;
    };
    // The marks that the parent reads during three clicks in a row. A plain check box leaves its
    // mark to the parent, the three states go round through 1, 2 and 0, and a radio button that is
    // set stays set.
    const Case cases[] = {
        {BS_CHECKBOX, {0, 0, 0}},
        {BS_AUTOCHECKBOX, {1, 0, 1}},
        {BS_AUTO3STATE, {1, 2, 0}},
        {BS_AUTORADIOBUTTON, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND box = control("BUTTON", c.style, {4, 4, 44, 16}, "", 9);
        std::vector<WORD> heard;
        // Asks for the mark while the notification is being delivered, which is what proves the
        // order: a check box that changed its mark afterwards would be heard as 0, 1, 0 instead of
        // 1, 0, 1.
        answer = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_COMMAND && HIWORD(DWORD(lParam)) == BN_CLICKED)
                heard.push_back(WORD(SendMessage(HWND(LOWORD(DWORD(lParam))), BM_GETCHECK, 0, 0)));
            return std::nullopt;
        };
        for (int i = 0; i < 3; ++i) {
            run(buttonEvent(MouseButton::Left, true, 8, 8));
            run(buttonEvent(MouseButton::Left, false, 8, 8));
        }
        EXPECT_EQ(heard, c.marksHeard);
        for (const Notification& n : notifications()) {
            EXPECT_EQ(n.id, 9);
            EXPECT_EQ(n.control, box);
        }
        // The hook refers to this round's heard, so it has to go before that vector does.
        answer = nullptr;
        log.clear();
        DestroyWindow(box);
    }
}

TEST_F(ButtonInput, AnAutomaticRadioButtonClearsTheOthersOfItsGroupOnly) {
    const DWORD radio = BS_AUTORADIOBUTTON;
    // WS_GROUP opens a group that runs to the next control with that style: first, second and
    // plain belong together, and nextGroup starts another.
    HWND first = control("BUTTON", radio | WS_GROUP, {0, 0, 20, 8}, "", 1);
    HWND second = control("BUTTON", radio, {0, 8, 20, 16}, "", 2);
    HWND plain = control("BUTTON", BS_RADIOBUTTON, {0, 16, 20, 24}, "", 3);
    HWND nextGroup = control("BUTTON", radio | WS_GROUP, {24, 0, 44, 8}, "", 4);
    // Sets three marks without a click, so that the click on second has something to clear: first
    // and plain go from 1 to 0, though plain is not automatic, and nextGroup keeps its 1.
    for (HWND each : {first, plain, nextGroup}) SendMessage(each, BM_SETCHECK, 1, 0);
    SendMessage(second, controls::ButtonControl::kClick, 0, 0);
    EXPECT_EQ(SendMessage(first, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(second, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(nextGroup, BM_GETCHECK, 0, 0), 1);
}

TEST_F(ButtonInput, ThePrivateClickIsAWholeClickExceptOnADisabledButton) {
    HWND button = control("BUTTON", BS_PUSHBUTTON, {4, 4, 24, 16}, "", 5);
    SendMessage(button, controls::ButtonControl::kClick, 0, 0);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(GetFocus(), button);
    EXPECT_FALSE(GetCapture());
    EXPECT_FALSE(pushed(button));
    EnableWindow(button, FALSE);
    SendMessage(button, controls::ButtonControl::kClick, 0, 0);
    // Still the one click from before: the disabled button told the parent nothing.
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(ButtonInput, ButtonMessagesSetAndAnswerTheState) {
    struct Case {
        const char* name;
        DWORD style;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        UINT query;
        LRESULT answer;
    };
    // Each row sends its message and then compares the whole answer to its query, so a stray extra
    // flag fails too. WM_NULL changes nothing and lets a row ask about the button as it was made.
    // For BM_SETSTYLE, wParam is the new style and lParam whether to redraw.
    const Case cases[] = {
        {"two states take 2 as checked", BS_CHECKBOX, BM_SETCHECK, 2, 0, BM_GETCHECK, 1},
        {"three states keep 2", BS_3STATE, BM_SETCHECK, 2, 0, BM_GETCHECK, 2},
        {"a push button has no mark", BS_PUSHBUTTON, BM_SETCHECK, 1, 0, BM_GETCHECK, 0},
        {"the state holds the mark", BS_AUTO3STATE, BM_SETCHECK, 2, 0, BM_GETSTATE, BST_INDETERMINATE},
        {"the pushed look", BS_CHECKBOX, BM_SETSTATE, 1, 0, BM_GETSTATE, BST_PUSHED},
        {"a push button", BS_PUSHBUTTON, WM_NULL, 0, 0, WM_GETDLGCODE, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"the default one", BS_DEFPUSHBUTTON, WM_NULL, 0, 0, WM_GETDLGCODE, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"made default", BS_PUSHBUTTON, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE, WM_GETDLGCODE,
         DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {"made plain", BS_DEFPUSHBUTTON, BM_SETSTYLE, BS_PUSHBUTTON, FALSE, WM_GETDLGCODE,
         DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"a check box", BS_AUTOCHECKBOX, WM_NULL, 0, 0, WM_GETDLGCODE, DLGC_BUTTON},
        {"a radio button", BS_AUTORADIOBUTTON, WM_NULL, 0, 0, WM_GETDLGCODE, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {"a group box", BS_GROUPBOX, WM_NULL, 0, 0, WM_GETDLGCODE, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND button = control("BUTTON", c.style, {0, 0, 20, 10});
        SendMessage(button, c.message, c.wParam, c.lParam);
        EXPECT_EQ(SendMessage(button, c.query, 0, 0), c.answer);
        DestroyWindow(button);
    }
}

TEST_F(ButtonInput, AChangedMarkRepaintsTheSquareOnly) {
    HWND box = control("BUTTON", BS_CHECKBOX, {2, 2, 40, 16}, "Ab");
    SendMessage(box, BM_SETCHECK, 1, 0);
    // Read before anything is pumped, since painting empties the region. The bounds count from the
    // control's own corner: a square of 12 by 12, with one row free above and below it in the
    // height of 14, and the text to its right left out.
    EXPECT_EQ(platform().user().painting().updateRegion(box).bounds(), (Rect{0, 1, 12, 13}));
    // Empties the region of the first change, so that whatever the second BM_SETCHECK added would
    // show.
    paintNow();
    SendMessage(box, BM_SETCHECK, 1, 0);
    EXPECT_TRUE(platform().user().painting().updateRegion(box).empty()) << "nothing changed";
}

}  // namespace
}  // namespace velquin::testing
