// The platform's "BUTTON" control class: push buttons, check boxes,
// three-state boxes, radio buttons and group boxes.
#pragma once

#include "windows.h"

namespace velquin::user {
class WindowClasses;
}

namespace velquin::controls {

class ButtonControl {
public:
    // The private message that the dialog manager sends for a button's
    // mnemonic: a whole click, as if pressed and released with the mouse.
    static constexpr UINT kClick = 0x00F5;

    static void registerClass(user::WindowClasses& classes);
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace velquin::controls
