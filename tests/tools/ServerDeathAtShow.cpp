// Preloaded into the program by a test: kills the X server whose process id
// VELQUIN_KILL_SERVER names at the first call of the Xlib function that
// VELQUIN_KILL_SERVER_AT names (XMapRaised, XMapWindow or XDestroyWindow),
// and then makes the real call, so that the server dies exactly as the
// window is being shown or closed: a moment no timing from outside can hit.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

void killServerAt(const char* function) {
    static bool killed = false;
    const char* at = std::getenv("VELQUIN_KILL_SERVER_AT");
    const char* pid = std::getenv("VELQUIN_KILL_SERVER");
    if (killed || !at || !pid || std::strcmp(at, function) != 0) return;
    killed = true;
    kill(pid_t(std::atol(pid)), SIGKILL);
    // The connection is closed when the process is gone, a moment after the signal.
    usleep(300000);
}

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The same for each of them: the server dies, then the request goes.
#define KILLING_SERVER_AT(name)                                    \
    extern "C" int name(Display* display, Window window) {         \
        killServerAt(#name);                                       \
        static auto next = real<int (*)(Display*, Window)>(#name); \
        return next(display, window);                              \
    }

}  // namespace

KILLING_SERVER_AT(XMapRaised)
KILLING_SERVER_AT(XMapWindow)
KILLING_SERVER_AT(XDestroyWindow)
