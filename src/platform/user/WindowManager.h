// Windows come and go: creation with its messages, showing and hiding,
// moving, raising, destruction (owned windows first; WM_DESTROY, the
// children's destruction, then WM_NCDESTROY), and the window's own data
// (text, words, enabled state).
#pragma once

#include <functional>
#include <string>

#include "base/Geometry.h"
#include "windows.h"

namespace velquin::user {

class User;
struct Window;

struct CreateParams {
    DWORD exStyle = 0;
    LPCSTR className = nullptr;
    LPCSTR windowName = nullptr;
    DWORD style = 0;
    Rect rect;    // in the parent's client coordinates, or on the screen
    HWND parent;  // a child's parent, or a popup's owner
    HMENU menu;   // a child's id
    HINSTANCE instance;
};

// Who moves a top-level window: the program's places are kept on one
// monitor (user/MonitorPlacement.h), a person's drag goes where it goes.
enum class MovedBy { Program, Person };

class WindowManager {
public:
    explicit WindowManager(User& user) : user_(user) {}

    // The new window, or none when the class is unknown, the parent is
    // missing, or the window refused WM_NCCREATE or WM_CREATE.
    HWND create(const CreateParams& params);
    // The same, with the platform's own data put into the record before the
    // first message reaches the window (a dialog's state, a control's font).
    HWND createWith(const CreateParams& params, const std::function<void(Window&)>& prepare);
    bool destroy(HWND window);
    // The previous visibility.
    bool show(HWND window, short command);
    bool move(HWND window, const Rect& rect, bool repaint, MovedBy by = MovedBy::Program);
    // To the top of its band, with the windows it owns above it; what it
    // now shows of itself is invalidated.
    void raise(HWND window);
    // The previous state: true when the window was disabled.
    bool enable(HWND window, bool enable);

    void setText(HWND window, LPCSTR text);
    short getText(HWND window, LPSTR buffer, short size);
    short textLength(HWND window);
    WORD windowWord(HWND window, short index) const;
    LONG windowLong(HWND window, short index) const;
    // A child's parent, or the owner of a popup.
    HWND parentOf(HWND window) const;

private:
    Window* makeWindow(const CreateParams& params);
    void becomeVisible(Window& window);
    void becomeHidden(Window& window, bool destroying);
    void destroyWithChildren(HWND window);
    void forgetDestroyed(HWND window);
    void updateInputCapture();

    User& user_;
    bool capturing_ = false;
    bool dialogOverCapture_ = false;
};

}  // namespace velquin::user
