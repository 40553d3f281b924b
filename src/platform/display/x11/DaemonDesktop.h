// The desktop as a screen-saver daemon kept it for its hacks. XScreenSaver
// hands it out through its helper xscreensaver-getimage, which honours the
// user's choice (its setting "Grab Desktop Images") and names its picture
// "desktop" on the window when the desktop is what it drew; image files and
// colour bars, which it draws otherwise, are not the desktop and are not taken.
#pragma once

#include <string>

#include <X11/Xlib.h>

#include "display/shared/ScreenScaling.h"

namespace velquin::gdi {
class Surface;
}

namespace velquin::x11 {

// Puts the daemon's picture of the desktop behind `window` into the screen,
// as captureRootWindow does with the root window. False with the reason when
// the daemon offers none; a shutdown signal (readable on shutdownFd) stops the
// wait for the helper.
bool captureDaemonDesktop(::Display* connection, ::Window window, const XWindowAttributes& attributes,
                          const shared::ScreenScaling& scaling, int shutdownFd, gdi::Surface& screen,
                          std::string& reason);

}  // namespace velquin::x11
