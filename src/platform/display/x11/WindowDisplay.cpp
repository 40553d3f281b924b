// The window back end's entry points for the launcher.
#ifdef VELQUIN_HAVE_X11

#include "display/WindowDisplay.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>

#include "ForeignWindowDisplay.h"
#include "OwnWindowDisplay.h"

namespace velquin {

// Proves that a server answers by connecting and hanging up at once, so the answer holds for this
// moment only and a later open can still fail. An empty DISPLAY counts as unset.
bool windowDisplayAvailable() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    ::Display* connection = XOpenDisplay(name);
    if (!connection) return false;
    XCloseDisplay(connection);
    return true;
}

namespace {

// An environment value as a message shows it: quoted, control bytes escaped,
// so that a strange value cannot garble the line it is told in.
std::string quoted(const char* value) {
    std::string text = "\"";
    for (const char* at = value; *at; ++at) {
        // Unsigned, because a plain char may be negative: the bytes of UTF-8 text would then
        // compare below 0x20 and be escaped.
        unsigned char byte = static_cast<unsigned char>(*at);
        if (byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\') {
            // Room for the backslash, the x, two hex digits and the closing null: a newline
            // becomes \x0A.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
        } else {
            text += char(byte);
        }
    }
    return text + "\"";
}

const char* nonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

// Connects anew rather than recalling an earlier failure, so the text is empty if a server answers
// by now. Otherwise it accounts for both variables, as either may be the one the user expected to
// work.
std::string whyNoWindowDisplay() {
    if (windowDisplayAvailable()) return {};
    const char* x11 = nonEmptyVariable("DISPLAY");
    const char* wayland = nonEmptyVariable("WAYLAND_DISPLAY");
    if (!x11 && !wayland) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    std::string why = x11 ? "no X server answers at DISPLAY=" + quoted(x11) : "DISPLAY is not set";
    if (wayland) return why + ", and this build has no Wayland display for WAYLAND_DISPLAY=" + quoted(wayland);
    return why + ", and WAYLAND_DISPLAY is not set";
}

std::unique_ptr<Display> openWindowDisplay(const WindowDisplayOptions& options, std::string& error) {
    if (options.foreignWindow) return x11::ForeignWindowDisplay::open(*options.foreignWindow, options.programScreen, error);
    return x11::OwnWindowDisplay::open(options, error);
}

bool captureDesktop(Display& display, gdi::Surface& screen, std::string& reason) {
    // A dynamic_cast of a pointer gives null for another type, so the two kinds of window are
    // tried in turn and any other display ends with a reason.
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
