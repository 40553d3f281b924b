// Choosing the real screen: the one place that knows which back ends this
// build has and which of them the session offers.
#include "RealScreens.h"

#include "base/MessageText.h"
#include "display/shared/DisplayNames.h"

#ifdef VELQUIN_HAVE_CANVAS
#include "canvas/CanvasBackEnd.h"
#endif
#ifdef VELQUIN_HAVE_X11
#include "x11/X11BackEnd.h"
#endif
#ifdef VELQUIN_HAVE_WAYLAND
#include "wayland/WaylandBackEnd.h"
#endif

namespace velquin {

namespace {

// The back ends this build has, in the order they are tried where the
// session offers several and nothing else decides.
const BackEnd* const kBackEnds[] = {
#ifdef VELQUIN_HAVE_CANVAS
    // In a web page the page's canvas is the one screen there is.
    &canvas::kBackEnd,
#endif
#ifdef VELQUIN_HAVE_WAYLAND
    // First: on a Wayland session that also runs XWayland both can be
    // reached, and through XWayland the saver could not see the desktop (X11
    // clients are shown no other client's pixels) nor be sure to cover every
    // output and stay above the other windows, while the compositor's own
    // protocols (the layer shell, screencopy, the shortcuts inhibitor) give
    // it all three.
    &wayland::kBackEnd,
#endif
#ifdef VELQUIN_HAVE_X11
    // Then X11: an X session, XWayland where asked for (--x11), and a
    // daemon's window, which is an X11 window whatever the session.
    &x11::kBackEnd,
#endif
};

const BackEnd* builtFor(WindowSystem system) {
    for (const BackEnd* backEnd : kBackEnds)
        if (backEnd->system == system) return backEnd;
    return nullptr;
}

// The first back end that serves these options and that the session
// reaches; else the last that serves them (X11, which names the display it
// tried), unasked, since its opening finds out anyway and says why it cannot be.
const BackEnd* chooseBackEnd(const WindowDisplayOptions& options) {
    const BackEnd* last = nullptr;
    for (const BackEnd* backEnd : kBackEnds) {
        if (options.foreignWindow && !backEnd->drawsInForeignWindows) continue;
        if (options.windowSystem != WindowSystem::Either && backEnd->system != options.windowSystem) continue;
        if (last && last->reachable()) return last;
        last = backEnd;
    }
    return last;
}

}  // namespace

bool windowDisplayAvailable() {
    for (const BackEnd* backEnd : kBackEnds)
        if (backEnd->reachable()) return true;
    return false;
}

std::string whyNoWindowDisplay() {
    if (windowDisplayAvailable()) return {};
    const char* x11 = shared::nonEmptyVariable("DISPLAY");
    const char* wayland = shared::nonEmptyVariable("WAYLAND_DISPLAY");
    if (!x11 && !wayland) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    std::string why = !x11 ? "DISPLAY is not set"
                      : builtFor(WindowSystem::X11)
                          ? "no X server answers at DISPLAY=" + quoteForMessage(x11, '"')
                          : "this build has no X11 window for DISPLAY=" + quoteForMessage(x11, '"');
    if (!wayland) return why + ", and WAYLAND_DISPLAY is not set";
#ifdef VELQUIN_HAVE_WAYLAND
    if (wayland::lacksRuntimeDir())
        return why + ", and WAYLAND_DISPLAY=" + quoteForMessage(wayland, '"') +
               " names a socket in XDG_RUNTIME_DIR, which is not set";
#endif
    if (builtFor(WindowSystem::Wayland))
        return why + ", and no Wayland compositor answers at WAYLAND_DISPLAY=" + quoteForMessage(wayland, '"');
    return why + ", and this build has no Wayland screen for WAYLAND_DISPLAY=" + quoteForMessage(wayland, '"');
}

std::unique_ptr<Display> openWindowDisplay(const WindowDisplayOptions& options, std::string& error) {
    if (const BackEnd* backEnd = chooseBackEnd(options)) return backEnd->open(options, error);
    error = options.windowSystem == WindowSystem::Wayland && !options.foreignWindow ? "this build has no Wayland screen"
                                                                                    : "this build has no X11 window";
    return nullptr;
}

}  // namespace velquin
