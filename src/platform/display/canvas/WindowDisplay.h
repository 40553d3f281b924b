// The web page's screen's entry points for the chooser in display/WindowDisplay.cpp.
#pragma once

#include <memory>
#include <string>

#include "display/WindowDisplay.h"

namespace velquin::canvas {

// The program runs in a page (not under node): it has a canvas to draw in.
bool reachable();
std::unique_ptr<velquin::Display> open(const WindowDisplayOptions& options, std::string& error);
bool captureDesktop(velquin::Display& display, gdi::Surface& screen, std::string& reason);

}  // namespace velquin::canvas
