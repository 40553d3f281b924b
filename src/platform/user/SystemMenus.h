// Windows' system menus, as far as the platform needs them: which of the
// menu's commands are greyed or disabled. While SC_CLOSE is, the window's
// Close and Alt+F4 do nothing.
#pragma once

#include <map>

#include "windows.h"

namespace velquin::user {

class SystemMenus {
public:
    // The window's own copy, made on first use; revert puts the platform's
    // menu back and gives none, as does a window without WS_SYSMENU.
    HMENU menuOf(HWND window, DWORD style, bool revert);
    // The item's previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1
    // when the menu has no such command.
    short enableItem(HMENU menu, UINT item, UINT flags);
    bool closeAllowed(HWND window) const;
    void forget(HWND window);

private:
    struct Menu {
        HMENU handle;
        std::map<UINT, UINT> states;  // by command
    };
    static std::map<UINT, UINT> platformItems();

    std::map<WORD, Menu> menus_;  // by window
    WORD nextHandle_ = 0x0400;
};

}  // namespace velquin::user
