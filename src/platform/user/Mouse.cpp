/*
 * Works out which message and flags a button input makes, and remembers the last press to
 * recognise double clicks. describe and flagsAfter only read the state; commit changes it and must
 * come after them, or a press would be compared with itself.
 */
#include "Mouse.h"

#include <cstdlib>

#include "Keyboard.h"

namespace velquin::user {

HWND Mouse::setCapture(HWND window) {
    HWND previous = capture_;
    capture_ = window;
    return previous;
}

namespace {

// WM_xBUTTONDOWN; the button's up and double click follow it in number.
UINT downMessageOf(MouseButton button) {
    switch (button) {
        case MouseButton::Left: return WM_LBUTTONDOWN;
        case MouseButton::Right: return WM_RBUTTONDOWN;
        case MouseButton::Middle: return WM_MBUTTONDOWN;
    }
    return WM_LBUTTONDOWN;
}

}  // namespace

WORD Mouse::flagOf(MouseButton button) {
    switch (button) {
        case MouseButton::Left: return MK_LBUTTON;
        case MouseButton::Right: return MK_RBUTTON;
        case MouseButton::Middle: return MK_MBUTTON;
    }
    return 0;
}

bool Mouse::makesDoubleClick(const InputRecord& input, HWND target) const {
    if (!lastPress_) return false;
    const Press& last = *lastPress_;
    // The unsigned difference stays right when the time wraps past zero: presses at 0xFFFFFFF0 and
    // 0x10 are 32 ms apart.
    return last.button == input.button && last.window == target && input.time - last.time <= kDoubleClickTime &&
           std::abs(input.point.x - last.point.x) <= kDoubleClickDistance &&
           std::abs(input.point.y - last.point.y) <= kDoubleClickDistance;
}

UINT Mouse::describe(const InputRecord& input, HWND target, bool classWantsDoubleClicks) const {
    switch (input.kind) {
        case InputRecord::Kind::ButtonDown:
            if (classWantsDoubleClicks && makesDoubleClick(input, target)) return downMessageOf(input.button) + 2;
            return downMessageOf(input.button);
        case InputRecord::Kind::ButtonUp: return downMessageOf(input.button) + 1;
        default: return WM_MOUSEMOVE;
    }
}

WORD Mouse::flagsAfter(const InputRecord& input, const Keyboard& keyboard) const {
    // Starts from the buttons held before this input and applies it to a copy, so a release
    // already lacks its own flag.
    WORD flags = buttons_;
    if (input.kind == InputRecord::Kind::ButtonDown) flags |= flagOf(input.button);
    if (input.kind == InputRecord::Kind::ButtonUp) flags &= WORD(~flagOf(input.button));
    if (keyboard.shiftHeld()) flags |= MK_SHIFT;
    if (keyboard.ctrlHeld()) flags |= MK_CONTROL;
    return flags;
}

void Mouse::commit(const InputRecord& input, HWND target, UINT message) {
    if (input.kind == InputRecord::Kind::ButtonDown) {
        buttons_ |= flagOf(input.button);
        // The message decides, not a new distance test, so a class without CS_DBLCLKS has each
        // press remembered. It must be the client number, as downMessageOf knows no others.
        if (message == downMessageOf(input.button) + 2)
            lastPress_.reset();
        else
            lastPress_ = Press{input.button, input.time, input.point, target};
    } else if (input.kind == InputRecord::Kind::ButtonUp) {
        buttons_ &= WORD(~flagOf(input.button));
    }
}

}  // namespace velquin::user
