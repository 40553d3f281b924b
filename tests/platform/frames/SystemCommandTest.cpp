/*
 * Checks which WM_SYSCOMMAND each system key sends to the active window and what the default
 * handling then does with it. Every case stacks three usable dialogs above a hidden and a disabled
 * one, presses the keys, and compares the commands heard, the window active afterwards and whether
 * the top one still exists. A second test sends commands straight to a window that stands alone,
 * where nothing may change.
 */
#include <gtest/gtest.h>

#include "support/FrameFixture.h"

namespace velquin::testing {
namespace {

class SystemCommand : public FrameFixture {};

TEST_F(SystemCommand, EachKeyBecomesItsCommandToTheActiveWindowAndTheDefaultCarriesItOut) {
    // The values index windows[], which is filled from the bottom up, as the dialog created last
    // lies on top and is active. Next goes from Top to Middle, while previous wraps round to
    // Bottom.
    enum Which { Bottom, Middle, Top };
    struct Case {
        const char* keys;
        bool closeGreyed;
        std::vector<WPARAM> commands;  // what the top window, active at first, hears
        Which activeAfter;
        bool topStays;
    } cases[] = {
        {"Alt+F4", false, {SC_CLOSE}, Middle, false},
        {"Alt+F4", true, {}, Top, true},
        {"Alt+Tab", false, {SC_NEXTWINDOW}, Middle, true},
        {"Alt+Shift+Tab", false, {SC_PREVWINDOW}, Bottom, true},
        {"Alt+Escape", false, {SC_PREVWINDOW}, Bottom, true},
        {"Ctrl+Escape", false, {SC_TASKLIST}, Top, true},
        {"Alt+Space Escape", false, {SC_KEYMENU}, Top, true},
        {"Alt+Space Down Enter", false, {SC_KEYMENU, SC_CLOSE}, Middle, false},
        {"Alt+Space Down Enter Escape", true, {SC_KEYMENU}, Top, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.closeGreyed ? ", Close greyed" : ""));
        // Below them all, a hidden and a disabled window that no command may activate.
        HWND hidden = dialog({0, 0, 30, 30}, "", kDialogStyle & ~WS_VISIBLE);
        HWND disabled = dialog({0, 0, 30, 30}, "", kDialogStyle | WS_DISABLED);
        HWND windows[] = {dialog({0, 0, 40, 40}), dialog({20, 10, 60, 50}), dialog({40, 20, 80, 60})};
        HWND top = windows[Top];
        // With no position flag given, SC_CLOSE is looked up as a command and not as a place in
        // the menu.
        if (c.closeGreyed) EnableMenuItem(GetSystemMenu(top, FALSE), SC_CLOSE, MF_GRAYED);
        pumpUntilIdle();
        ASSERT_EQ(GetActiveWindow(), top);
        log.clear();
        press(c.keys);
        runInput();
        std::vector<WPARAM> heard;
        // Counts the top window's commands alone, since another window may be active once the keys
        // have done their work.
        for (const Delivery& d : deliveriesOf(WM_SYSCOMMAND))
            if (d.window == top) heard.push_back(d.wParam);
        EXPECT_EQ(heard, c.commands);
        EXPECT_EQ(GetActiveWindow(), windows[c.activeAfter]);
        EXPECT_EQ(bool(IsWindow(top)), c.topStays);
        for (HWND w : {hidden, disabled, windows[0], windows[1], windows[2]}) DestroyWindow(w);
        pumpUntilIdle();
    }
}

TEST_F(SystemCommand, TheTaskListAndTheHotKeyDoNothingAndAWindowAloneHasNoNeighbour) {
    HWND window = dialog({0, 0, 40, 40});
    pumpUntilIdle();
    for (WPARAM command : {SC_TASKLIST, SC_HOTKEY, SC_NEXTWINDOW, SC_PREVWINDOW, SC_SIZE, SC_MAXIMIZE}) {
        // Sent directly, so the default handling has finished when the call returns and the checks
        // need no pumping.
        SendMessage(window, WM_SYSCOMMAND, command, 0);
        EXPECT_TRUE(IsWindow(window)) << command;
        EXPECT_EQ(GetActiveWindow(), window) << command;
    }
}

}  // namespace
}  // namespace velquin::testing
