// The X11 screen's entry points for the chooser in display/WindowDisplay.cpp.
#pragma once

#include <memory>
#include <string>

#include "display/WindowDisplay.h"

namespace velquin::x11 {

// DISPLAY names an X server that answers.
bool reachable();
std::unique_ptr<velquin::Display> open(const WindowDisplayOptions& options, std::string& error);
// False with the reason when `display` is no X11 window or cannot read the desktop.
bool captureDesktop(velquin::Display& display, gdi::Surface& screen, std::string& reason);

}  // namespace velquin::x11
