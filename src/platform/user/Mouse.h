// The mouse buttons: which are held (the MK_ flags of mouse messages) and
// the double click. A second press of the same button on the same window,
// at most 500 ms after the first and at most 4 pixels away from it in
// either direction, is a double click when the window's class asks for
// them (CS_DBLCLKS); the press after a double click starts afresh.
#pragma once

#include <optional>

#include "MessageQueue.h"
#include "windows.h"

namespace velquin::user {

class Keyboard;

// WM_SETCURSOR's and WM_MOUSEACTIVATE's hit-test code for a client area.
constexpr WORD kHitClient = 1;

class Mouse {
public:
    static constexpr DWORD kDoubleClickTime = 500;
    static constexpr int kDoubleClickDistance = 4;

    // The message that pointer input makes for a window, before it is counted.
    UINT describe(const InputRecord& input, HWND target, bool classWantsDoubleClicks) const;
    // Counts the input, with the message it made.
    void commit(const InputRecord& input, HWND target, UINT message);
    // The buttons held, as MK_ flags.
    WORD buttonFlags() const { return buttons_; }
    // A mouse message's wParam: the buttons held once the input is counted, Shift and Ctrl.
    WORD flagsAfter(const InputRecord& input, const Keyboard& keyboard) const;

    // SetCapture: every pointer message goes to this window until it is released.
    HWND setCapture(HWND window);
    void releaseCapture() { capture_ = HWND(); }
    HWND capture() const { return capture_; }
    void forget(HWND window) {
        if (capture_ == window) capture_ = HWND();
    }

private:
    struct Press {
        MouseButton button;
        DWORD time;
        Point point;
        HWND window;
    };
    static WORD flagOf(MouseButton button);
    bool makesDoubleClick(const InputRecord& input, HWND target) const;

    WORD buttons_ = 0;
    HWND capture_;
    std::optional<Press> lastPress_;
};

}  // namespace velquin::user
