// A popup menu on the screen: a window of the platform's menu class, above
// every other window, that shows its items and the highlight and never takes
// the activation or the focus. It lives as long as this object.
#pragma once

#include <vector>

#include "MenuLayout.h"
#include "base/Geometry.h"
#include "user/SystemMenus.h"
#include "windows.h"

namespace velquin::user {
class User;
class WindowClasses;
}  // namespace velquin::user

namespace velquin::menus {

class PopupMenu {
public:
    static void registerClass(user::WindowClasses& classes);

    // Opens at a screen point, moved as far as needed to lie on the screen.
    PopupMenu(user::User& user, HWND owner, Point topLeft, std::vector<user::MenuItem> items);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // False when the window could not be made.
    bool opened() const { return bool(window_); }
    HWND window() const { return window_; }
    const std::vector<user::MenuItem>& items() const;
    int highlighted() const;
    // -1 takes the highlight away; the items concerned are repainted.
    void highlight(int index);
    // The item under a screen point, or -1.
    int itemAt(Point screen) const;
    bool contains(Point screen) const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void paint(HWND window);
    Point clientOrigin() const;

    user::User& user_;
    HWND window_;
};

}  // namespace velquin::menus
