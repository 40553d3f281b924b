// The Wayland screen's entry points for the chooser in display/WindowDisplay.cpp.
#pragma once

#include <memory>
#include <string>

#include "display/WindowDisplay.h"

namespace velquin::wayland {

// WAYLAND_DISPLAY (or WAYLAND_SOCKET) names a compositor that answers.
bool reachable();
std::unique_ptr<velquin::Display> open(const WindowDisplayOptions& options, std::string& error);
// `display` is a Wayland screen.
bool owns(velquin::Display& display);
// False with the reason when the compositor cannot copy the desktop.
bool captureDesktop(velquin::Display& display, gdi::Surface& screen, std::string& reason);
// `display` is a Wayland screen whose compositor lets no client copy its picture.
bool withoutDesktopPicture(velquin::Display& display);

}  // namespace velquin::wayland
