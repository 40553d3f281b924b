// The platform's "EDIT" control class: a single-line field. Its text and
// what editing does live in EditLine; the control turns messages into
// editing, tells its parent through WM_COMMAND (EN_SETFOCUS, EN_KILLFOCUS,
// EN_UPDATE before the changed text is drawn, EN_CHANGE after, EN_MAXTEXT
// when typing is refused), keeps the caret where the text's caret is, and
// paints the field from its state and the system colours.
#pragma once

#include "windows.h"

namespace velquin::user {
class WindowClasses;
}

namespace velquin::controls {

class EditControl {
public:
    static void registerClass(user::WindowClasses& classes);
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace velquin::controls
