// A window's system menu, opened under its box by Alt+Space or a click on
// the box, and run in a loop of its own until a choice or a close. The loop
// hands each message it takes to the message-filter hook with MSGF_MENU
// first; it keeps the keys and the pointer and dispatches everything else.
// Up and Down move the highlight over the items that are not separators;
// Enter, a click or an item's mnemonic letter (with Alt or without)
// chooses; Escape, Alt alone or a click outside closes. A greyed item
// cannot be chosen.
#pragma once

#include "base/Geometry.h"
#include "windows.h"

namespace velquin::user {
class User;
}

namespace velquin::menus {

class PopupMenu;

class SystemMenuLoop {
public:
    explicit SystemMenuLoop(user::User& user) : user_(user) {}

    // The command chosen, or 0 when the menu closed without one (or could not open).
    UINT run(HWND window, bool byMouse);

private:
    enum class Outcome { NotMine, Continue, Close, Choose };
    Outcome take(PopupMenu& popup, MSG& message);
    Outcome key(PopupMenu& popup, MSG& message);
    Outcome character(PopupMenu& popup, BYTE typed);
    Outcome pointer(PopupMenu& popup, const MSG& message);
    static void step(PopupMenu& popup, int direction);

    user::User& user_;
    Point pointerAt_;
    bool altAlone_ = false;
};

}  // namespace velquin::menus
