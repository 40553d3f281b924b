// A window's outside, drawn by WM_NCPAINT's default handling: the border, or
// the thick frame between two lines (a dialog's in the caption's colour), the
// caption bar with the window's text centred in the system font, and the
// system-menu box at the caption's left. Active and inactive windows differ
// only in their colours.
#pragma once

#include "windows.h"

namespace velquin::user {
class User;
struct Window;
}  // namespace velquin::user

namespace velquin::frames {

struct FrameLayout;

class WindowFrame {
public:
    explicit WindowFrame(user::User& user) : user_(user) {}

    void paint(HWND window);

private:
    void paintBorder(HDC dc, const user::Window& window, const FrameLayout& layout);
    void paintCaption(HDC dc, const user::Window& window, const FrameLayout& layout);
    void paintSystemMenuBox(HDC dc, const user::Window& window, const FrameLayout& layout);

    user::User& user_;
};

}  // namespace velquin::frames
