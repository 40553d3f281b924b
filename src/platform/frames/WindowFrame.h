// A window's outside: the border or the thick dialog frame, and the caption
// bar with the window's text, drawn by WM_NCPAINT's default handling in the
// colours of the active or the inactive look.
#pragma once

#include "windows.h"

namespace velquin::user {
class User;
struct Window;
}  // namespace velquin::user

namespace velquin::frames {

class WindowFrame {
public:
    explicit WindowFrame(user::User& user) : user_(user) {}

    void paint(HWND window);

private:
    void paintBorder(HDC dc, const user::Window& window);
    void paintCaption(HDC dc, const user::Window& window);

    user::User& user_;
};

}  // namespace velquin::frames
