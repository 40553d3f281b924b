// The platform's "STATIC" control class.
#pragma once

#include "windows.h"

namespace velquin::user {
class WindowClasses;
}

namespace velquin::controls {

class StaticControl {
public:
    static void registerClass(user::WindowClasses& classes);
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace velquin::controls
