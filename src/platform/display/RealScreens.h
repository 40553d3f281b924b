// The real screens: the program in a window on the desktop, on real time,
// on X11 or on Wayland, and the choice between them. Declared here so that
// the launcher can ask for one without knowing how it is made; only the
// back ends' own folders see X11 and Wayland.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Display.h"
#include "WindowSystem.h"

namespace velquin {

// A window that another program made for this one to draw into: a
// screen-saver daemon's, or the root window of the X screen.
struct ForeignWindow {
    bool root = false;
    uint32_t id = 0;  // the window's X id, when it is not the root window
};

struct WindowDisplayOptions {
    // One monitor (0, 1, ...) instead of the bounding box of all of them.
    std::optional<int> monitor;
    // The program's screen size, scaled up to fit the display; default: the
    // display's size divided by the monitors' density factor
    // (shared/PixelDensity.h), a daemon's window divided by the factor that
    // leaves it 480 to 720 rows, or the display's own size with nativeScreen.
    std::optional<Size> programScreen;
    bool nativeScreen = false;
    // An ordinary window of the desktop with this title instead of one over
    // everything: decorated and moved by the window manager, without grabs,
    // 640 x 480 unless programScreen says otherwise.
    std::optional<std::string> ordinaryWindowTitle;
    // Draws into that window, as it is and as big as it is, instead of
    // making one; no input comes from it.
    std::optional<ForeignWindow> foreignWindow;
    // X11 or Wayland where the session offers both (--x11, --wayland).
    WindowSystem windowSystem = WindowSystem::Either;
};

// True when this build has a real screen that can be reached here: an X
// server or a Wayland compositor.
bool windowDisplayAvailable();

// Empty when some real screen can be reached; else why none can, naming the
// displays the environment gives (DISPLAY, WAYLAND_DISPLAY) or that it gives none.
std::string whyNoWindowDisplay();

// Opens the window display, or returns null with the reason.
std::unique_ptr<Display> openWindowDisplay(const WindowDisplayOptions& options, std::string& error);

// A back end of the real screen: one row of the table in RealScreens.cpp.
struct BackEnd {
    const char* name;
    WindowSystem system;
    // Draws into a window that another program made (ForeignWindow).
    bool drawsInForeignWindows;
    // The session names a server of this kind that answers.
    bool (*reachable)();
    std::unique_ptr<Display> (*open)(const WindowDisplayOptions& options, std::string& error);
};

}  // namespace velquin
