// The platform's "BUTTON" control class.
#pragma once

#include "windows.h"

namespace velquin::user {
class WindowClasses;
}

namespace velquin::controls {

class ButtonControl {
public:
    static void registerClass(user::WindowClasses& classes);
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace velquin::controls
