// The platform's dialog class: its window procedure gives every message to
// the dialog procedure first, and runs the default dialog handling for what
// that leaves (WM_CLOSE as IDCANCEL, DM_SETDEFID and DM_GETDEFID,
// WM_NEXTDLGCTL, the focus kept across deactivation, the white face).
#pragma once

#include "windows.h"

namespace velquin::user {
class User;
class WindowClasses;
}  // namespace velquin::user

namespace velquin::dialogs {

class DialogWindow {
public:
    static constexpr const char* kClassName = "#32770";

    static void registerClass(user::WindowClasses& classes);
    static LRESULT CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT defaultHandling(user::User& user, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static void nextControl(user::User& user, HWND dialog, WPARAM wParam, LPARAM lParam);
    static void activated(user::User& user, HWND dialog, bool active);
};

}  // namespace velquin::dialogs
