// The dialog keyboard (IsDialogMessage): Tab and Shift+Tab over the tab
// stops, the arrows inside a group, Enter for the default button, Escape
// for IDCANCEL, and mnemonics with Alt (or alone where the focused control
// takes no characters). Controls say what they want through WM_GETDLGCODE.
#pragma once

#include "windows.h"

namespace velquin::user {
class User;
}

namespace velquin::dialogs {

// The private message that presses a button as a whole click (a later
// version of the platform names it BM_CLICK).
constexpr UINT kButtonClick = 0x00F5;

class DialogKeyboard {
public:
    DialogKeyboard(user::User& user, HWND dialog) : user_(user), dialog_(dialog) {}

    // True when the message was the dialog's and has been handled.
    bool handle(const MSG& message);

private:
    bool keyDown(const MSG& message, WORD code);
    bool character(const MSG& message, WORD code);
    void tab(bool previous);
    void arrow(HWND from, bool previous);
    void commandFor(short id);
    void enter(HWND focus);
    bool mnemonic(BYTE letter);

    user::User& user_;
    HWND dialog_;
};

}  // namespace velquin::dialogs
