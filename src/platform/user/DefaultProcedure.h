// DefWindowProc: what the platform does with a message that a window's
// procedure hands on.
#pragma once

#include "windows.h"

namespace velquin::user {

class User;
struct Window;

class DefaultProcedure {
public:
    explicit DefaultProcedure(User& user) : user_(user) {}

    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT eraseBackground(const Window& window, HDC dc);
    LRESULT setCursor(const Window& window, WPARAM wParam, LPARAM lParam);
    LRESULT hitTest(const Window& window, LPARAM screenPoint);
    LRESULT setText(Window& window, LPARAM lParam);
    LRESULT getText(const Window& window, WPARAM size, LPARAM lParam);

    User& user_;
};

}  // namespace velquin::user
