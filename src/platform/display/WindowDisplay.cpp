// Choosing the real screen: the one place that knows which back ends this
// build has and which of them the session offers.
#include "WindowDisplay.h"

#include <cstdlib>
#include <string_view>

#include "base/MessageText.h"

#ifdef VELQUIN_HAVE_X11
#include "x11/WindowDisplay.h"
#endif
#ifdef VELQUIN_HAVE_WAYLAND
#include "wayland/WindowDisplay.h"
#endif

namespace velquin {

namespace {

bool x11Reachable() {
#ifdef VELQUIN_HAVE_X11
    return x11::reachable();
#else
    return false;
#endif
}

bool waylandReachable() {
#ifdef VELQUIN_HAVE_WAYLAND
    return wayland::reachable();
#else
    return false;
#endif
}

// On a Wayland session that also runs XWayland, both can be reached; Wayland
// comes first. Through XWayland the saver cannot see the desktop (X11 clients
// are shown no other client's pixels) nor be sure to cover every output and
// stay above the other windows, while the compositor's own protocols (the
// layer shell, screencopy, the shortcuts inhibitor) give it all three. A
// daemon's window is an X11 window, whatever the session.
WindowSystem chooseWindowSystem(const WindowDisplayOptions& options) {
    if (options.foreignWindow) return WindowSystem::X11;
    if (options.windowSystem != WindowSystem::Either) return options.windowSystem;
    return waylandReachable() ? WindowSystem::Wayland : WindowSystem::X11;
}

}  // namespace

bool windowDisplayAvailable() { return waylandReachable() || x11Reachable(); }

namespace {

const char* nonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::string whyNoWindowDisplay() {
    if (windowDisplayAvailable()) return {};
    const char* x11 = nonEmptyVariable("DISPLAY");
    const char* wayland = nonEmptyVariable("WAYLAND_DISPLAY");
    if (!x11 && !wayland) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
#ifdef VELQUIN_HAVE_X11
    std::string why = x11 ? "no X server answers at DISPLAY=" + quoteForMessage(x11, '"') : "DISPLAY is not set";
#else
    std::string why =
        x11 ? "this build has no X11 window for DISPLAY=" + quoteForMessage(x11, '"') : "DISPLAY is not set";
#endif
    if (!wayland) return why + ", and WAYLAND_DISPLAY is not set";
#ifdef VELQUIN_HAVE_WAYLAND
    if (wayland::lacksRuntimeDir())
        return why + ", and WAYLAND_DISPLAY=" + quoteForMessage(wayland, '"') +
               " names a socket in XDG_RUNTIME_DIR, which is not set";
    return why + ", and no Wayland compositor answers at WAYLAND_DISPLAY=" + quoteForMessage(wayland, '"');
#else
    return why + ", and this build has no Wayland screen for WAYLAND_DISPLAY=" + quoteForMessage(wayland, '"');
#endif
}

std::unique_ptr<Display> openWindowDisplay(const WindowDisplayOptions& options, std::string& error) {
    switch (chooseWindowSystem(options)) {
    case WindowSystem::Wayland:
#ifdef VELQUIN_HAVE_WAYLAND
        if (!options.foreignWindow) return wayland::open(options, error);
#endif
        error = "this build has no Wayland screen";
        return nullptr;
    case WindowSystem::X11:
    case WindowSystem::Either:
        break;
    }
#ifdef VELQUIN_HAVE_X11
    return x11::open(options, error);
#else
    error = "this build has no X11 window";
    return nullptr;
#endif
}

bool captureDesktop(Display& display, gdi::Surface& screen, std::string& reason) {
#ifdef VELQUIN_HAVE_WAYLAND
    if (wayland::owns(display)) return wayland::captureDesktop(display, screen, reason);
#endif
#ifdef VELQUIN_HAVE_X11
    return x11::captureDesktop(display, screen, reason);
#else
    (void)display, (void)screen;
    reason = "the screen is not a window on a desktop";
    return false;
#endif
}

namespace {

std::string canonicalX11Display(std::string_view name) {
    // [protocol/][host]:number[.screen]
    if (size_t slash = name.find('/'); slash != std::string_view::npos && name.front() != '/')
        name.remove_prefix(slash + 1);
    size_t colon = name.rfind(':');
    if (colon == std::string_view::npos) return std::string(name);
    std::string_view host = name.substr(0, colon);
    std::string_view number = name.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return std::string(name);
    if (host == "unix" || host == "localhost") host = {};
    return std::string(host) + ":" + std::string(number);
}

// As libwayland finds it: WAYLAND_DISPLAY (wayland-0 unless set), a path of
// its own or a name in XDG_RUNTIME_DIR.
std::string waylandSocketPath() {
    const char* name = nonEmptyVariable("WAYLAND_DISPLAY");
    std::string socket = name ? name : "wayland-0";
    if (socket.front() == '/') return socket;
    const char* runtime = nonEmptyVariable("XDG_RUNTIME_DIR");
    return std::string(runtime ? runtime : "") + "/" + socket;
}

}  // namespace

std::string windowDisplayName(Display& display) {
#ifdef VELQUIN_HAVE_WAYLAND
    if (wayland::owns(display)) return "wayland-" + waylandSocketPath();
#else
    (void)display;
#endif
    const char* x11 = nonEmptyVariable("DISPLAY");
    return "x11-" + canonicalX11Display(x11 ? x11 : "");
}

bool desktopPictureOffered(Display& display) {
#ifdef VELQUIN_HAVE_WAYLAND
    return !wayland::withoutDesktopPicture(display);
#else
    (void)display;
    return true;
#endif
}

}  // namespace velquin
