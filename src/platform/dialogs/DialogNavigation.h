// Where the dialog keyboard goes: the tab stops in template order, the
// controls of a group (from a WS_GROUP control to the next), and the
// controls that carry a mnemonic letter. Only visible, enabled controls count.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "windows.h"

namespace velquin::user {
class User;
}

namespace velquin::dialogs {

class DialogNavigation {
public:
    DialogNavigation(user::User& user, HWND dialog) : user_(user), dialog_(dialog) {}

    HWND firstTabStop() const;
    // The next (or previous) tab stop after from, wrapping around; from may be
    // none or not a tab stop. None when the dialog has no tab stop.
    HWND nextTabStop(HWND from, bool previous) const;
    // The next (or previous) control of from's group, wrapping inside it.
    HWND nextInGroup(HWND from, bool previous) const;
    // The next control after from whose text carries the letter as its mnemonic, wrapping.
    HWND nextWithMnemonic(HWND from, BYTE letter) const;
    // How many controls carry the letter.
    int countWithMnemonic(BYTE letter) const;
    // The first tab stop after a control, for a static text's mnemonic.
    HWND tabStopAfter(HWND control) const;

    // The dialog's control with this id (GetDlgItem), or none.
    HWND item(short id) const;
    // The dialog's controls in template order.
    std::vector<HWND> controls() const;
    // The dialog's control that holds a window (the window or its ancestor below the dialog).
    HWND controlOf(HWND window) const;

private:
    bool usable(HWND control) const;
    bool isTabStop(HWND control) const;
    bool carriesMnemonic(HWND control, BYTE letter) const;
    DWORD styleOf(HWND control) const;

    user::User& user_;
    HWND dialog_;
};

// The mnemonic letter of a control's text, upper-cased by code page 1252,
// or nothing ("&&" is a plain "&").
std::optional<BYTE> mnemonicOf(std::string_view text);

}  // namespace velquin::dialogs
