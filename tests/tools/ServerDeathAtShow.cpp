// Preloaded into the program by a test: kills the X server whose process id
// VELQUIN_KILL_SERVER names at the first call of the function that
// VELQUIN_KILL_SERVER_AT names (SDL_ShowWindow or XMapRaised), and then
// makes the real call, so that the server dies exactly as the window is
// being shown: a moment no timing from outside can hit.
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

}  // namespace

struct SDL_Window;

extern "C" void SDL_ShowWindow(SDL_Window* window) {
    killServerAt("SDL_ShowWindow");
    static auto next = real<void (*)(SDL_Window*)>("SDL_ShowWindow");
    next(window);
}

extern "C" int XMapRaised(Display* display, Window window) {
    killServerAt("XMapRaised");
    static auto next = real<int (*)(Display*, Window)>("XMapRaised");
    return next(display, window);
}
