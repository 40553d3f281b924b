// Modal dialogs: a dialog made from its template, run in its own loop until
// EndDialog, then destroyed. The program's DialogBox and DialogBoxParam come
// here, and so do the platform's own dialogs (the message box), whose
// procedure is the platform's and whose loop calls the message-filter hook
// with their own filter code.
#pragma once

#include <functional>
#include <optional>

#include "windows.h"

namespace velquin::user {
class User;
}

namespace velquin::dialogs {

// A dialog procedure of the platform's own, called like a program's one
// but not recorded in the trace as a call of the program.
using PlatformDialogProcedure = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;

struct DialogRequest {
    const DIALOGTEMPLATE* dialogTemplate = nullptr;
    HWND owner;
    HINSTANCE instance;
    // One of the two: the program's procedure instance, or a platform procedure.
    FARPROC programProcedure;
    PlatformDialogProcedure platformProcedure;
    LPARAM initParam = 0;
    short filterCode = MSGF_DIALOGBOX;
};

class DialogManager {
public:
    explicit DialogManager(user::User& user);
    ~DialogManager();

    // EndDialog's value, or -1 when the dialog cannot be made; nothing is left behind then.
    short run(const DialogRequest& request);
    // EndDialog: the dialog's loop ends once the message being handled returns.
    bool end(HWND dialog, short result);

    // The dialog keyboard for a message taken from a queue: true when the
    // message was the dialog's to handle and has been handled.
    bool isDialogMessage(HWND dialog, MSG& message);

    bool isDialog(HWND window) const;
    // Some dialog of the run could not be made (no font, a template or
    // procedure missing): the program could not show what it meant to.
    bool anyNotMade() const { return anyNotMade_; }

private:
    // run's -1 for a dialog that could not be made.
    short notMade() {
        anyNotMade_ = true;
        return -1;
    }
    // False when WM_QUIT ended the loop.
    bool runLoop(HWND dialog, short filterCode);

    user::User& user_;
    bool anyNotMade_ = false;
};

}  // namespace velquin::dialogs
