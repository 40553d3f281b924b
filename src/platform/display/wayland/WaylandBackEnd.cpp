#include "WindowDisplay.h"

#include <cstdlib>
#include <wayland-client.h>

#include "WaylandDisplay.h"

namespace velquin::wayland {

bool reachable() {
    // Unset, libwayland would try wayland-0 of its own accord; only a
    // session that names its compositor counts as a Wayland session.
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* socket = std::getenv("WAYLAND_SOCKET");
    if ((!name || !*name) && (!socket || !*socket)) return false;
    // WAYLAND_SOCKET is a connection handed to us once: trying it would use it up.
    if (socket && *socket) return true;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    wl_display_disconnect(display);
    return true;
}

std::unique_ptr<velquin::Display> open(const WindowDisplayOptions& options, std::string& error) {
    return WaylandDisplay::open(options, error);
}

bool owns(velquin::Display& display) { return dynamic_cast<WaylandDisplay*>(&display) != nullptr; }

bool captureDesktop(velquin::Display& display, gdi::Surface& screen, std::string& reason) {
    auto* wayland = dynamic_cast<WaylandDisplay*>(&display);
    if (!wayland) {
        reason = "the screen is not a Wayland screen";
        return false;
    }
    return wayland->captureDesktop(screen, reason);
}

bool withoutDesktopPicture(velquin::Display& display) {
    auto* wayland = dynamic_cast<WaylandDisplay*>(&display);
    return wayland && !wayland->offersDesktopPicture();
}

}  // namespace velquin::wayland
