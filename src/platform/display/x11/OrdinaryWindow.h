// The program's screen in an ordinary window of the desktop, as configure
// mode shows its dialogs: a window that the window manager decorates, moves
// and stacks among the others, titled with the program's name, as big as
// the program's screen or twice as big where the monitor has room for that.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "base/Geometry.h"

namespace velquin::x11 {

// The program's screen when none is asked for.
constexpr Size kOrdinaryWindowScreen{640, 480};

// Where the window goes: centred in the area the monitor leaves to windows.
Rect ordinaryWindowBounds(Size program, const Rect& usable);

// What a window manager reads of the window before it maps it: its title,
// its place and fixed size, and that its close button asks the program
// (WM_DELETE_WINDOW) instead of ending the connection.
void describeOrdinaryWindow(::Display* connection, ::Window window, const std::string& title, const Rect& bounds);

}  // namespace velquin::x11
