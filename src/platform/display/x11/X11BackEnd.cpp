// The X11 screen's entry points.
#include "X11BackEnd.h"

#include <X11/Xlib.h>
#include <cstdlib>

#include "ForeignWindowDisplay.h"
#include "OwnWindowDisplay.h"

namespace velquin::x11 {

namespace {

// DISPLAY names an X server that answers.
bool reachable() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    ::Display* connection = XOpenDisplay(name);
    if (!connection) return false;
    XCloseDisplay(connection);
    return true;
}

std::unique_ptr<velquin::Display> open(const WindowDisplayOptions& options, std::string& error) {
    if (options.foreignWindow)
        return ForeignWindowDisplay::open(*options.foreignWindow, options.programScreen, options.nativeScreen, error);
    return OwnWindowDisplay::open(options, error);
}

}  // namespace

const BackEnd kBackEnd{"X11", WindowSystem::X11, true, reachable, open};

}  // namespace velquin::x11
