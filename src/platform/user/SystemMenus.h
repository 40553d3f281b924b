// Windows' system menus: the platform's menu (a dialog's, or a main
// window's longer one) and the copy a window gets from GetSystemMenu to
// change, with each item's state. While SC_CLOSE is greyed or disabled in
// it, the window's Close and Alt+F4 do nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "windows.h"

namespace velquin::user {

struct MenuItem {
    UINT command = 0;         // 0 for a separator
    std::string text;         // "&" before the mnemonic, "\t" before the key's name
    UINT state = MF_ENABLED;  // MF_GRAYED, MF_DISABLED or both

    bool separator() const { return command == 0; }
    bool choosable() const { return !separator() && state == MF_ENABLED; }
};

class SystemMenus {
public:
    // The platform's menu for a window of this style: a window that can be
    // neither sized nor minimized nor maximized, as a dialog, has the short one.
    static std::vector<MenuItem> platformItems(DWORD style);

    // The window's own copy, made on first use; revert puts the platform's
    // menu back and gives none, as does a window without WS_SYSMENU.
    HMENU menuOf(HWND window, DWORD style, bool revert);
    // The item's previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1
    // when the menu has no such item. The item is named by its command, or
    // with MF_BYPOSITION by its place, separators counted.
    short enableItem(HMENU menu, UINT item, UINT flags);
    // What the window's menu shows now: its copy, else the platform's.
    std::vector<MenuItem> itemsOf(HWND window, DWORD style) const;
    bool closeAllowed(HWND window) const;
    void forget(HWND window);

private:
    struct Menu {
        HMENU handle;
        std::vector<MenuItem> items;
    };
    static MenuItem* findItem(Menu& menu, UINT item, UINT flags);

    std::map<WORD, Menu> menus_;  // by window
    WORD nextHandle_ = 0x0400;
};

}  // namespace velquin::user
