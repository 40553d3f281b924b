// A build without the X11 window: only a headless run can run.
#ifndef VELQUIN_HAVE_X11

#include "WindowDisplay.h"

namespace velquin {

bool windowDisplayAvailable() { return false; }

std::string whyNoWindowDisplay() { return "this build has no window display"; }

std::unique_ptr<Display> openWindowDisplay(const WindowDisplayOptions&, std::string& error) {
    error = "this build has no window display";
    return nullptr;
}

bool captureDesktop(Display&, gdi::Surface&, std::string& reason) {
    reason = "this build has no window display";
    return false;
}

}  // namespace velquin

#endif
