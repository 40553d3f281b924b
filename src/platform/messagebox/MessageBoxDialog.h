// MessageBox: a dialog of the platform's own, made from a template built for
// the text, caption and style, and run by the dialog manager in a loop that
// calls the message-filter hook with MSGF_MESSAGEBOX. Its result is the id of
// the button pressed. Escape and Close give IDCANCEL where there is a Cancel
// button, IDOK where OK is the only one, and nothing otherwise (Close is
// greyed then). It beeps as it opens with the stop, exclamation or question icon.
#pragma once

#include <string>

#include "windows.h"

namespace velquin::user {
class User;
}

namespace velquin::messagebox {

struct MessageBoxOutcome {
    short result = 0;     // the button's id; 0 when the box could not be made
    std::string problem;  // why not
};

class MessageBoxDialog {
public:
    explicit MessageBoxDialog(user::User& user) : user_(user) {}

    MessageBoxOutcome run(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

private:
    user::User& user_;
};

}  // namespace velquin::messagebox
