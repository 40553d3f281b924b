// The Wayland screen's entry points.
#include "WaylandBackEnd.h"

#include <cstdlib>
#include <wayland-client.h>

#include "WaylandDisplay.h"

namespace velquin::wayland {

bool lacksRuntimeDir() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* socket = std::getenv("WAYLAND_SOCKET");
    // A connection handed over, or an absolute path, needs no runtime folder.
    if ((socket && *socket) || (runtime && *runtime)) return false;
    return !(name && *name == '/');
}

namespace {

bool reachable() {
    // Unset, libwayland would try wayland-0 of its own accord; only a
    // session that names its compositor counts as a Wayland session.
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* socket = std::getenv("WAYLAND_SOCKET");
    if ((!name || !*name) && (!socket || !*socket)) return false;
    // WAYLAND_SOCKET is a connection handed to us once: trying it would use it up.
    if (socket && *socket) return true;
    if (lacksRuntimeDir()) return false;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    wl_display_disconnect(display);
    return true;
}

std::unique_ptr<velquin::Display> open(const WindowDisplayOptions& options, std::string& error) {
    return WaylandDisplay::open(options, error);
}

}  // namespace

const BackEnd kBackEnd{"Wayland", WindowSystem::Wayland, false, reachable, open};

}  // namespace velquin::wayland
