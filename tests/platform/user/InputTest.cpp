/*
 * Schedules key, button and character events on the test display and checks which messages the
 * windows get, in what order and with what parameters. A test opens its windows, pumps until idle
 * and clears log, so that the deliveries it compares come from its own events and not from the
 * opening. runInput then plays the schedule, and the deliveries recorded in log are filtered
 * before the comparison. Some tests install answer, which replies to chosen messages in place of
 * the default handling and leaves the others alone by returning nullopt.
 */
#include <gtest/gtest.h>

#include "support/UserFixture.h"
#include "user/MessageLoop.h"
#include "user/Pointer.h"
#include "user/User.h"

namespace velquin::testing {
namespace {

class Input : public UserFixture {
protected:
    // Both sides are odd, so the centre where the pointer starts is rounded down: 65 / 2 gives 32
    // and 49 / 2 gives 24. The last column is 64 and the last row 48.
    Input() : UserFixture({65, 49}) {}

    // Messages of these numbers only, with their wParam.
    std::vector<std::pair<UINT, WPARAM>> only(std::initializer_list<UINT> wanted) const {
        // Keeps the order of log but drops the window each message went to; a test that cares
        // about the receiver has to look at log itself.
        std::vector<std::pair<UINT, WPARAM>> out;
        for (const auto& d : log)
            if (std::find(wanted.begin(), wanted.end(), d.message) != wanted.end())
                out.push_back({d.message, d.wParam});
        return out;
    }
    // The loop ends as soon as the last scheduled event has been taken, when messages that event
    // gave rise to may still be queued. The second call drains those, so nothing is missing from
    // log when the test reads it.
    void runInput() {
        while (display().hasPendingInput()) pumpOne();
        pumpUntilIdle();
    }
};

TEST_F(Input, KeysGoToTheFocusAsSystemKeysUnderAltAndTranslateIntoCharacters) {
    HWND window = topLevel(recordingClass(), {0, 0, 10, 10});
    pumpUntilIdle();
    log.clear();
    // Each pair is a key and whether it goes down. Shift stays down around B and 3, and Alt stays
    // down around F, while F10 comes with no modifier at all. Return is pressed but not released,
    // so no WM_KEYUP for it is expected.
    const WORD presses[][2] = {{'A', 1}, {'A', 0},     {VK_SHIFT, 1}, {'B', 1},     {'B', 0},
                               {'3', 1}, {'3', 0},     {VK_SHIFT, 0}, {VK_MENU, 1}, {'F', 1},
                               {'F', 0}, {VK_MENU, 0}, {VK_F10, 1},   {VK_F10, 0},  {VK_RETURN, 1}};
    uint64_t t = 10;
    for (const auto& p : presses) display().schedule(t++, keyEvent(p[0], p[1] != 0));
    runInput();
    // The 15 key events give 20 messages, as five presses also translate into a character: a, B, #
    // and the carriage return as WM_CHAR, and f as WM_SYSCHAR because Alt is down. F10 counts as a
    // system key even without Alt, but makes no character.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, 'A'},       {WM_CHAR, 'a'},        {WM_KEYUP, 'A'},         {WM_KEYDOWN, VK_SHIFT},
        {WM_KEYDOWN, 'B'},       {WM_CHAR, 'B'},        {WM_KEYUP, 'B'},         {WM_KEYDOWN, '3'},
        {WM_CHAR, '#'},          {WM_KEYUP, '3'},       {WM_KEYUP, VK_SHIFT},    {WM_SYSKEYDOWN, VK_MENU},
        {WM_SYSKEYDOWN, 'F'},    {WM_SYSCHAR, 'f'},     {WM_SYSKEYUP, 'F'},      {WM_SYSKEYUP, VK_MENU},
        {WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10}, {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'},
    };
    auto got = only({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR});
    // Must stop the test on a mismatch, because the loop below indexes both lists by the length of
    // one.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(messageName(got[i].first), messageName(expected[i].first)) << i;
        EXPECT_EQ(got[i].second, expected[i].second) << i;
    }
    // Runs over the whole log, not only the key messages, so a message to another window would be
    // noticed too.
    for (const auto& d : log) EXPECT_EQ(d.window, window);
}

TEST_F(Input, SystemKeyCombinationsBecomeSystemCommandsToTheActiveWindow) {
    struct Case {
        WORD modifier;
        WORD key;
        WORD command;
    };
    const Case cases[] = {{VK_MENU, VK_F4, SC_CLOSE},
                          {VK_MENU, VK_TAB, SC_NEXTWINDOW},
                          {VK_MENU, VK_ESCAPE, SC_PREVWINDOW},
                          {VK_CONTROL, VK_ESCAPE, SC_TASKLIST}};
    HWND window = topLevel(recordingClass(), {0, 0, 10, 10});
    // Answering WM_SYSCOMMAND keeps it from the default handling. Without this the first case,
    // SC_CLOSE, would destroy the window and the later cases would have no receiver.
    answer = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SYSCOMMAND) return 0;  // kept, so that the window stays
        return std::nullopt;
    };
    pumpUntilIdle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        log.clear();
        // Each round has moved the display's time on, so the next events are placed relative to
        // now and not at fixed times.
        uint64_t t = display().now();
        display().schedule(t + 1, keyEvent(c.modifier, true));
        display().schedule(t + 2, keyEvent(c.key, true));
        display().schedule(t + 3, keyEvent(c.key, false));
        display().schedule(t + 4, keyEvent(c.modifier, false));
        runInput();
        auto commands = only({WM_SYSCOMMAND});
        // Exactly one command per combination: neither the release of the key nor that of the
        // modifier may add a second.
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].second, c.command);
    }
    // With no answer installed, SC_CLOSE reaches the default handling, which is what the last
    // check is about.
    answer = nullptr;
    uint64_t t = display().now();
    display().schedule(t + 1, keyEvent(VK_MENU, true));
    display().schedule(t + 2, keyEvent(VK_F4, true));
    runInput();
    EXPECT_FALSE(IsWindow(window)) << "Alt+F4 closes a window that leaves SC_CLOSE to the default";
}

TEST_F(Input, ButtonsGoToTheWindowUnderThePointerAndDoubleClickOnlyForClassesThatAsk) {
    // The first press is always the left button; the case describes the second one. The field
    // after is the time in ms from press to press, dx and dy are the distance between them, and
    // second is the message the second press should arrive as.
    struct Case {
        const char* name;
        bool classWantsThem;
        MouseButton secondButton;
        uint64_t after;
        int dx;
        int dy;
        UINT second;
    };
    // The limits are tested from both sides and are inclusive: 500 ms and 4 pixels still make a
    // double click, 501 ms and 5 pixels make a plain press. Two presses of different buttons do
    // not pair, however close they are.
    const Case cases[] = {
        {"quick and close", true, MouseButton::Left, 300, 0, 0, WM_LBUTTONDBLCLK},
        {"class without CS_DBLCLKS", false, MouseButton::Left, 300, 0, 0, WM_LBUTTONDOWN},
        {"500 ms later", true, MouseButton::Left, 500, 0, 0, WM_LBUTTONDBLCLK},
        {"501 ms later", true, MouseButton::Left, 501, 0, 0, WM_LBUTTONDOWN},
        {"4 pixels away each way", true, MouseButton::Left, 100, 4, -4, WM_LBUTTONDBLCLK},
        {"5 pixels away", true, MouseButton::Left, 100, 5, 0, WM_LBUTTONDOWN},
        {"another button", true, MouseButton::Right, 100, 0, 0, WM_RBUTTONDOWN},
    };
    // The two windows split the screen at x = 30 and cover all of it, so a press at x = 10 hits
    // the class with CS_DBLCLKS and one at x = 40 the class without.
    HWND asking = topLevel(recordingClass(CS_DBLCLKS), {0, 0, 30, 49});
    HWND plain = topLevel(recordingClass(), {30, 0, 65, 49});
    pumpUntilIdle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND target = c.classWantsThem ? asking : plain;
        int x = c.classWantsThem ? 10 : 40;
        // Starts 1000 ms after the previous round, well past the 500 ms limit, so the first press
        // cannot form a double click with the last press of the case before.
        uint64_t t = display().now() + 1000;
        display().schedule(t, buttonEvent(MouseButton::Left, true, x, 20));
        display().schedule(t + 1, buttonEvent(MouseButton::Left, false, x, 20));
        display().schedule(t + c.after, buttonEvent(c.secondButton, true, x + c.dx, 20 + c.dy));
        display().schedule(t + c.after + 1, buttonEvent(c.secondButton, false, x + c.dx, 20 + c.dy));
        log.clear();
        runInput();
        // Where a plain WM_LBUTTONDOWN is expected the first press is in this list as well, so the
        // second press is the last entry.
        auto presses = deliveriesOf(c.second);
        ASSERT_FALSE(presses.empty());
        const Delivery& second = presses.back();
        EXPECT_EQ(second.window, target);
        // The mask keeps the bits of the left, right and middle buttons and drops those of Shift
        // and Ctrl. The left button was released at t + 1, so in the case of another button only
        // the right one's bit may be set.
        EXPECT_EQ(second.wParam & 0x13, c.secondButton == MouseButton::Left ? 0x0001 : 0x0002) << "MK_ flags";
        // Only x needs converting, as both windows start at y = 0. For the plain window, screen x
        // 40 becomes client x 40 - 30 = 10.
        int left = c.classWantsThem ? 0 : 30;
        EXPECT_EQ(second.lParam, MAKELONG(WORD(x + c.dx - left), WORD(20 + c.dy))) << "client coordinates";
    }
}

TEST_F(Input, AWindowThatKeepsItsNonClientActivationStaysActive) {
    const char* windowClass = recordingClass();
    HWND first = topLevel(windowClass, {0, 0, 20, 20});
    bool keep = true;
    answer = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // A zero reply to WM_NCACTIVATE with wParam 0 refuses to give up the activation. The
        // lambda reads keep by reference, so clearing the variable later lifts the refusal without
        // installing a new answer.
        if (window == first && message == WM_NCACTIVATE && wParam == 0 && keep) return 0;
        return std::nullopt;
    };
    log.clear();
    HWND second = topLevel(windowClass, {30, 0, 50, 20});
    EXPECT_EQ(GetActiveWindow(), first);
    // The refusal ends the change at its first step: the first window gets no WM_ACTIVATE and the
    // second none of the activation messages, although it is created and shown as usual.
    EXPECT_EQ(describe(messagesOf(first)), "NCACTIVATE");
    EXPECT_EQ(describe(messagesOf(second)), describe({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}))
        << "no activation for the second";
    EXPECT_EQ(GetFocus(), first);

    keep = false;
    log.clear();
    // The point (40, 10) lies inside the second window, which spans x 30 to 50 and y 0 to 20.
    display().schedule(display().now() + 1, buttonEvent(MouseButton::Left, true, 40, 10));
    runInput();
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);
    std::vector<std::pair<HWND, UINT>> activation;
    for (const auto& d : log)
        if (d.message == WM_NCACTIVATE || d.message == WM_ACTIVATE || d.message == WM_ACTIVATEAPP)
            activation.push_back({d.window, d.message});
    // WM_ACTIVATEAPP was collected too, so its absence here is part of the check: both windows
    // belong to one task.
    std::vector<std::pair<HWND, UINT>> expected = {
        {first, WM_NCACTIVATE}, {first, WM_ACTIVATE}, {second, WM_NCACTIVATE}, {second, WM_ACTIVATE}};
    EXPECT_EQ(activation, expected) << "the window losing activation hears first; the task keeps it";
    auto activate = deliveriesOf(WM_ACTIVATE);
    EXPECT_EQ(activate.back().wParam, WA_CLICKACTIVE);
    EXPECT_EQ(HIWORD(activate.back().lParam), first.value);
}

TEST_F(Input, ThePointerStartsInTheCentreAndStaysOnTheScreen) {
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 32);
    EXPECT_EQ(p.y, 24);
    HWND window = topLevel(recordingClass(), {0, 40, 20, 49});
    pumpUntilIdle();
    log.clear();
    // Out of range on both axes: x is raised from -5 to 0 and y lowered from 100 to 48, the last
    // row of a screen 49 high. The window at the lower left contains that point.
    SetCursorPos(-5, 100);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 48);
    pumpUntilIdle();
    EXPECT_EQ(describe(messagesOf(window)), "NCHITTEST SETCURSOR MOUSEMOVE");
    // In client coordinates: screen row 48 less the window's top of 40 gives 8.
    EXPECT_EQ(deliveriesOf(WM_MOUSEMOVE).back().lParam, MAKELONG(0, 8));
    log.clear();
    SetCursorPos(0, 48);
    EXPECT_TRUE(platform().user().loop().nothingWaiting()) << "a move to where the pointer is sends nothing";
}

TEST_F(Input, AWindowGoingFromUnderThePointerMovesItToTheOneBelow) {
    const char* windowClass = recordingClass();
    HWND below = topLevel(windowClass, {0, 0, 65, 49});
    // Covers the starting point (32, 24), so the pointer is over this window until it is
    // destroyed.
    HWND above = topLevel(windowClass, {20, 10, 40, 40});
    pumpUntilIdle();
    log.clear();
    DestroyWindow(above);
    pumpUntilIdle();
    // The lower window also gets other messages when the upper one goes, so only those for the
    // pointer are compared. The pointer itself has not moved, hence the unchanged position (32,
    // 24) below.
    std::vector<UINT> pointer;
    for (UINT m : messagesOf(below))
        if (m == WM_SETCURSOR || m == WM_MOUSEMOVE) pointer.push_back(m);
    EXPECT_EQ(describe(pointer), "SETCURSOR MOUSEMOVE");
    EXPECT_EQ(deliveriesOf(WM_MOUSEMOVE).back().lParam, MAKELONG(32, 24));
}

TEST_F(Input, ThePointerShowsWhileTheCountIsNotNegativeAndACursorIsSet) {
    user::Pointer& pointer = platform().user().pointer();
    EXPECT_TRUE(pointer.visible());
    // ShowCursor returns the new count. It starts at 0, so one hide gives -1 and one show brings
    // it back to 0, which is enough to be visible.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(pointer.visible());
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(pointer.visible());
    // A class without a cursor: the default WM_SETCURSOR sets none.
    topLevel(recordingClass(), {0, 0, 65, 49});
    pumpUntilIdle();
    EXPECT_FALSE(pointer.visible());
    // SetCursor returns the cursor it replaces; the null handle confirms that the default
    // WM_SETCURSOR had left none set.
    EXPECT_EQ(SetCursor(user::Pointer::kArrow), HCURSOR());
    EXPECT_TRUE(pointer.visible());
}

TEST_F(Input, TypedCharactersGoToTheFocus) {
    HWND window = topLevel(recordingClass(), {0, 0, 10, 10});
    pumpUntilIdle();
    log.clear();
    InputEvent typed;
    typed.kind = InputEvent::Kind::Character;
    // A code above the ASCII range; a character sign-extended on its way would not compare equal
    // to 0xFC in wParam.
    typed.character = 0xFC;
    display().schedule(display().now() + 1, typed);
    runInput();
    auto chars = deliveriesOf(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].window, window);
    EXPECT_EQ(chars[0].wParam, 0xFC);
}

}  // namespace
}  // namespace velquin::testing
