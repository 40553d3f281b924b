// What the window system calls above itself: the frames (a frame's painting,
// its hit test, the move of a window by its caption) and the system menu.
// They are built on the window system, so it cannot name them; the platform
// registers them at start-up, before the first window is made.
#pragma once

#include <functional>

#include "base/Geometry.h"
#include "windows.h"

namespace velquin::user {

struct Window;

struct UpperParts {
    // WM_NCPAINT: draws the window's frame, caption and system-menu box.
    std::function<void(HWND window)> paintFrame;
    // WM_NCHITTEST: the part of the window (HTCAPTION, HTCLIENT...) at a point inside it.
    std::function<short(const Window& window, Point inWindow)> hitTest;
    // SC_MOVE: moves the window until the move ends; byMouse when the caption was pressed.
    std::function<void(HWND window, bool byMouse)> moveWindow;
    // The system menu, opened and tracked; the command chosen, or 0.
    std::function<UINT(HWND window, bool byMouse)> runSystemMenu;
};

}  // namespace velquin::user
