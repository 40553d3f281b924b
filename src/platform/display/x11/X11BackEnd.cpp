// The X11 screen's entry points.
#include "WindowDisplay.h"

#include <X11/Xlib.h>
#include <cstdlib>

#include "ForeignWindowDisplay.h"
#include "OwnWindowDisplay.h"

namespace velquin::x11 {

bool reachable() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    ::Display* connection = XOpenDisplay(name);
    if (!connection) return false;
    XCloseDisplay(connection);
    return true;
}

std::unique_ptr<velquin::Display> open(const WindowDisplayOptions& options, std::string& error) {
    if (options.foreignWindow) return ForeignWindowDisplay::open(*options.foreignWindow, options.programScreen, error);
    return OwnWindowDisplay::open(options, error);
}

bool captureDesktop(velquin::Display& display, gdi::Surface& screen, std::string& reason) {
    if (auto* foreign = dynamic_cast<ForeignWindowDisplay*>(&display)) return foreign->captureDesktop(screen, reason);
    auto* window = dynamic_cast<OwnWindowDisplay*>(&display);
    if (!window) {
        reason = "the screen is not an X11 window";
        return false;
    }
    return window->captureDesktop(screen, reason);
}

}  // namespace velquin::x11
