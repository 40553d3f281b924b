// The pointer held by one window for the length of a loop of the platform's
// own (a menu, a move), and given back to whoever held it before.
#pragma once

#include "Mouse.h"
#include "windows.h"

namespace velquin::user {

class PointerCapture {
public:
    PointerCapture(Mouse& mouse, HWND window) : mouse_(mouse), previous_(mouse.setCapture(window)) {}
    ~PointerCapture() {
        if (previous_)
            mouse_.setCapture(previous_);
        else
            mouse_.releaseCapture();
    }
    PointerCapture(const PointerCapture&) = delete;
    PointerCapture& operator=(const PointerCapture&) = delete;

private:
    Mouse& mouse_;
    HWND previous_;
};

}  // namespace velquin::user
