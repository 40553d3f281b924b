/*
 * Moves activation and focus between windows, keeping them in active_ and focus_ and sending the
 * messages that announce each change. The two paths call each other: setFocus first activates the
 * window's top-level window, and activate drops a focus left outside the new active window. A
 * message sent here runs a window procedure that may destroy windows or move the focus again,
 * which is why handles are looked up in the tree more than once.
 */
#include "Activation.h"

#include "User.h"
#include "WindowManager.h"
#include "WindowTree.h"

namespace velquin::user {

bool Activation::activate(HWND window, WORD how, bool force) {
    if (window == active_) return true;
    WindowTree& tree = user_.tree();
    HWND previous = active_;
    if (previous && tree.find(previous)) {
        LRESULT letGo = user_.sendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        // Asked before active_ changes, so a refusal leaves nothing to undo.
        if (letGo == 0 && !force) return false;
        user_.sendMessage(previous, WM_ACTIVATE, WA_INACTIVE, MAKELONG(0, window.value));
    }
    // Set before the messages below: DefaultProcedure answers WM_ACTIVATE with setFocus, which
    // would activate the window again if active_ still named the old one.
    active_ = window;
    if (!previous && window) tellTask(true);
    if (previous && !window) tellTask(false);
    if (!window || !tree.find(window)) {
        setFocus(HWND());
        return true;
    }
    user_.windows().raise(window);
    user_.sendMessage(window, WM_NCACTIVATE, TRUE, 0);
    user_.sendMessage(window, WM_ACTIVATE, how, MAKELONG(0, previous.value));
    // DefWindowProc puts the focus on the window; one that handled
    // WM_ACTIVATE itself may have put it elsewhere inside, but never outside.
    if (focus_ && active_ == window && !tree.isAncestorOrSelf(window, focus_)) setFocus(HWND());
    return true;
}

void Activation::tellTask(bool gains) {
    // A copy of the list, since a procedure that hears the message may create or destroy windows.
    auto topLevel = user_.tree().topLevel();
    for (HWND each : topLevel) user_.sendMessage(each, WM_ACTIVATEAPP, gains ? TRUE : FALSE, 0);
}

HWND Activation::setFocus(HWND window) {
    WindowTree& tree = user_.tree();
    if (window && !tree.find(window)) return HWND();
    if (window) {
        HWND top = tree.topLevelOf(window);
        if (top != active_ && !activate(top, WA_ACTIVE)) return HWND();
        // The procedures run by activate may have destroyed the window.
        if (!tree.find(window)) return HWND();
    }
    HWND previous = focus_;
    if (previous == window) return previous;
    focus_ = window;
    if (previous && tree.find(previous)) user_.sendMessage(previous, WM_KILLFOCUS, WPARAM(window.value), 0);
    // The window losing the focus may have moved it on or destroyed this window while handling
    // WM_KILLFOCUS; then WM_SETFOCUS is not sent.
    if (window && focus_ == window && tree.find(window))
        user_.sendMessage(window, WM_SETFOCUS, WPARAM(previous.value), 0);
    if (onFocusChanged) onFocusChanged(previous, focus_);
    return previous;
}

void Activation::windowGoing(HWND window) {
    WindowTree& tree = user_.tree();
    if (active_ && tree.isAncestorOrSelf(window, active_)) activate(nextToActivate(window), WA_ACTIVE, true);
    // Still needed after activation has moved: when a focused child is hidden, its top-level
    // window stays active and only the focus must go.
    if (focus_ && tree.isAncestorOrSelf(window, focus_)) setFocus(HWND());
}

HWND Activation::nextToActivate(HWND going) const {
    const WindowTree& tree = user_.tree();
    auto candidate = [&](HWND handle) {
        const Window* w = handle ? tree.find(handle) : nullptr;
        // Windows owned by the one going are passed over too.
        return w && handle != going && !w->destroying && w->owner != going && tree.isShown(*w) && w->enabled();
    };
    const Window* leaving = tree.find(going);
    if (leaving && candidate(leaving->owner)) return leaving->owner;
    for (HWND top : tree.topLevel())
        if (candidate(top)) return top;
    return HWND();
}

void Activation::forget(HWND window) {
    if (active_ == window) active_ = HWND();
    if (focus_ == window) focus_ = HWND();
}

}  // namespace velquin::user
