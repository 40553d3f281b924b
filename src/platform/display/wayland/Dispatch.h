// Reading the compositor's events until something has happened, without
// spinning and without waiting for ever.
#pragma once

#include <functional>

struct wl_display;

namespace velquin::wayland {

// Dispatches events until `done` holds; false when the connection fails or
// `timeoutMs` pass without it.
bool dispatchUntil(wl_display* display, const std::function<bool()>& done, int timeoutMs);

}  // namespace velquin::wayland
