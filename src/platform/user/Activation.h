// The active window and the focus. Activation goes to top-level windows:
// the window losing it hears first (WM_NCACTIVATE 0, WM_ACTIVATE 0); every
// top-level window hears WM_ACTIVATEAPP when the task gains or loses it;
// then the window gaining it (WM_NCACTIVATE 1, WM_ACTIVATE). A window whose
// procedure answers WM_NCACTIVATE 0 with 0 keeps it, and nothing changes.
#pragma once

#include <functional>

#include "windows.h"

namespace velquin::user {

class User;

class Activation {
public:
    explicit Activation(User& user) : user_(user) {}

    HWND active() const { return active_; }
    HWND focus() const { return focus_; }

    // how: WA_ACTIVE or WA_CLICKACTIVE. force: the window losing activation
    // is going and cannot keep it. False when it kept it.
    bool activate(HWND window, WORD how, bool force = false);
    // The previous focus, or none when the window does not exist or its
    // top-level window could not be activated.
    HWND setFocus(HWND window);
    // A window is hidden or about to be destroyed: activation moves on to
    // its owner or the next window down, and the focus leaves it.
    void windowGoing(HWND window);
    // A destroyed window is neither active nor focused any more.
    void forget(HWND window);

    // Told after every change of the focus (the dialog manager moves the default look with it).
    std::function<void(HWND previous, HWND now)> onFocusChanged;

private:
    HWND nextToActivate(HWND going) const;
    void tellTask(bool gains);

    User& user_;
    HWND active_;
    HWND focus_;
};

}  // namespace velquin::user
