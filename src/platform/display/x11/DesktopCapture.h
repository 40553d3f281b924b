// The desktop's picture from the X root window, before our window covers it,
// or from a picture of it that another program kept.
#pragma once

#include <string>

#include <X11/Xlib.h>

#include "display/shared/ScreenScaling.h"

namespace velquin::gdi {
class Surface;
}

namespace velquin::x11 {

// Reads the part of the root window that the program's screen will cover
// (`origin` is where the display's area starts on the root window) and puts
// it into the screen, taking each program pixel from the first display pixel
// that will show it. False with the reason when X refuses.
bool captureRootWindow(::Display* connection, Point origin, const shared::ScreenScaling& scaling, gdi::Surface& screen,
                       std::string& reason);

// A copy on the server of what the root window shows in `area` (the windows
// on it included), of the root's depth; 0 where the server has no room.
// A window that shows the desktop unscaled can show the copy at once,
// without its pixels coming back from the program.
Pixmap copyOfRootArea(::Display* connection, const Rect& area);

// The same from a pixmap of this depth that holds the display's pixels
// from (0, 0), in the pixel format of `visual`.
bool capturePixmap(::Display* connection, Pixmap source, Visual* visual, int depth,
                   const shared::ScreenScaling& scaling, gdi::Surface& screen, std::string& reason);

}  // namespace velquin::x11
