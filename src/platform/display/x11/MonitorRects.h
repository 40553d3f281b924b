// The X screen's monitors on the program's screen, for the window of its own
// that covers `bounds` of the root window with the program's screen scaled
// by `scaling`: RandR 1.5's monitors where the server has them (so that a
// monitor made with `xrandr --setmonitor` counts as one), else the CRTCs
// that show something; the whole program's screen where neither says more.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "base/Geometry.h"
#include "display/shared/ScreenScaling.h"

namespace velquin::x11 {

std::vector<Rect> monitorRects(::Display* connection, const Rect& bounds, const shared::ScreenScaling& scaling);

}  // namespace velquin::x11
