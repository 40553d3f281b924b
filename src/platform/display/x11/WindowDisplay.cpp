// The window back end's entry points for the launcher.
#ifdef VELQUIN_HAVE_X11

#include "display/WindowDisplay.h"

#include <X11/Xlib.h>
#include <cstdlib>

#include "ForeignWindowDisplay.h"
#include "OwnWindowDisplay.h"

namespace velquin {

bool windowDisplayAvailable() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    ::Display* connection = XOpenDisplay(name);
    if (!connection) return false;
    XCloseDisplay(connection);
    return true;
}

std::unique_ptr<Display> openWindowDisplay(const WindowDisplayOptions& options, std::string& error) {
    if (options.foreignWindow) return x11::ForeignWindowDisplay::open(*options.foreignWindow, options.programScreen, error);
    return x11::OwnWindowDisplay::open(options, error);
}

bool captureDesktop(Display& display, gdi::Surface& screen, std::string& reason) {
    if (auto* foreign = dynamic_cast<x11::ForeignWindowDisplay*>(&display)) return foreign->captureDesktop(screen, reason);
    auto* window = dynamic_cast<x11::OwnWindowDisplay*>(&display);
    if (!window) {
        reason = "the screen is not a window on a desktop";
        return false;
    }
    return window->captureDesktop(screen, reason);
}

}  // namespace velquin

#endif
