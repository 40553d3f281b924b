// What the dialog manager keeps with each dialog window.
#pragma once

#include "DialogManager.h"
#include "user/Window.h"
#include "windows.h"

namespace velquin::user {
class User;
}

namespace velquin::dialogs {

struct DialogState : user::ClassData {
    DLGPROC programProcedure = nullptr;
    PlatformDialogProcedure platformProcedure;
    // The id that Enter gives when no push button has the focus; 0 for none (IDOK then).
    WORD defaultId = 0;
    // The control that had the focus when the dialog was deactivated.
    HWND savedFocus;
    short result = 0;
    bool ended = false;
};

// The dialog's state, or null when the window is not a live dialog.
DialogState* dialogStateOf(user::User& user, HWND window);
// The dialog a window belongs to: itself when it is one, else its nearest dialog ancestor.
HWND dialogOf(user::User& user, HWND window);

}  // namespace velquin::dialogs
