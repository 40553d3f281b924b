// The monitors of the X screen, as RandR's monitors describe them, and the
// part of one that the desktop leaves to windows.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "base/Geometry.h"

namespace velquin::x11 {

// The active monitors, the primary one first, the others in RandR's order;
// the whole screen as one monitor where the server has no RandR 1.5.
std::vector<Rect> monitorAreas(::Display* connection);

// The part of the monitor that the desktop's panels leave to windows
// (_NET_WORKAREA of the first desktop, within the monitor); all of it where
// no window manager says.
Rect usableArea(::Display* connection, const Rect& monitor);

}  // namespace velquin::x11
