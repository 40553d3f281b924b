// The focus inside a dialog, as the dialog manager moves it: a focus given
// by the dialog keyboard (or WM_NEXTDLGCTL, or the first tab stop after
// WM_INITDIALOG) selects an edit field's whole text; and the default look
// (the thick outline) follows the focus: a push button with the focus
// holds it, else the button of the dialog's default id has it.
#pragma once

#include "windows.h"

namespace velquin::user {
class User;
}

namespace velquin::dialogs {

class DialogFocus {
public:
    DialogFocus(user::User& user, HWND dialog) : user_(user), dialog_(dialog) {}

    void giveFocus(HWND control);
    // Moves the default look to where it belongs now.
    void updateDefaultLook();

    WORD dialogCode(HWND control) const;
    bool isPushButton(HWND control) const;

private:
    user::User& user_;
    HWND dialog_;
};

}  // namespace velquin::dialogs
