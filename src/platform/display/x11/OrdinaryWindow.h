// The program's screen in an ordinary window of the desktop, as configure
// mode shows its dialogs: a window that the window manager decorates, moves
// and stacks among the others, titled with the program's name, as big as
// the program's screen or twice as big where the monitor has room for that.
#pragma once

#include <optional>
#include <string>

#include <SDL2/SDL.h>

#include "base/Geometry.h"

namespace velquin::x11 {

// The program's screen when none is asked for.
constexpr Size kOrdinaryWindowScreen{640, 480};

// Where the window goes: centred in the area the monitor leaves to windows.
Rect ordinaryWindowBounds(Size program, const Rect& usable);

// The area of the monitor (0 unless one is named) that the desktop leaves to windows.
bool usableArea(std::optional<int> monitor, Rect& area, std::string& error);

// The window, hidden until the first picture; null when SDL cannot make it.
SDL_Window* makeOrdinaryWindow(const std::string& title, const Rect& bounds);

}  // namespace velquin::x11
