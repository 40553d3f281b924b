// Makes a dialog from its template: the dialog window of the platform's
// class, with the template's client size and its frame and caption outside
// it, placed at the template's position from the owner's client area (the
// screen's when there is none, or with DS_ABSALIGN) and moved onto the
// screen where needed; then every item in template order as a child window
// with its id, in the dialog's font.
#pragma once

#include <memory>

#include "windows.h"

namespace velquin::text {
class Font;
}
namespace velquin::user {
class User;
}

namespace velquin::dialogs {

struct DialogState;

class DialogBuilder {
public:
    explicit DialogBuilder(user::User& user) : user_(user) {}

    // The hidden dialog with its controls, or none when the font, the window
    // or any control cannot be made (then nothing is left behind).
    HWND build(const DIALOGTEMPLATE& dialogTemplate, HWND owner, HINSTANCE instance,
               std::unique_ptr<DialogState> state);

private:
    bool addItems(HWND dialog, const DIALOGTEMPLATE& dialogTemplate, const text::Font& font, HINSTANCE instance);

    user::User& user_;
};

// The dialog's font as its template names it, or null; the reason is written once.
const text::Font* dialogFont(const DIALOGTEMPLATE& dialogTemplate);

}  // namespace velquin::dialogs
