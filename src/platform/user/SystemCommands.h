// The system commands: the keys that become WM_SYSCOMMAND to the active
// window (Alt+F4 SC_CLOSE unless Close is greyed, Alt+Tab SC_NEXTWINDOW,
// Alt+Shift+Tab and Alt+Esc SC_PREVWINDOW, Ctrl+Esc SC_TASKLIST, Alt+Space
// the system menu), the clicks on a frame that become them, and what
// DefWindowProc does with each.
#pragma once

#include "windows.h"

namespace velquin::user {

class User;

class SystemCommands {
public:
    explicit SystemCommands(User& user) : user_(user) {}

    // WM_KEYDOWN and WM_SYSKEYDOWN that a window's procedure handed on.
    void key(UINT message, WPARAM key, LPARAM lParam);
    // WM_SYSCHAR handed on: Alt+Space opens the system menu.
    void systemCharacter(HWND window, WPARAM character);
    // WM_NCLBUTTONDOWN handed on: the caption moves the window, the box opens its menu.
    void nonClientPress(HWND window, WPARAM hit, LPARAM point);
    // WM_SYSCOMMAND's default.
    void run(HWND window, WPARAM command, LPARAM lParam);
    // A command to the active window, as the keys give it: SC_CLOSE only while Close is not greyed.
    void toActive(WORD command);

private:
    // The next or previous visible, enabled top-level window in the stacking order, after the active one.
    HWND neighbour(bool next) const;
    void openMenu(HWND window, bool byMouse);

    User& user_;
};

}  // namespace velquin::user
