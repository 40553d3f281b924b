// The Wayland screen's row in the table of back ends (display/RealScreens.cpp).
#pragma once

#include "display/RealScreens.h"

namespace velquin::wayland {

extern const BackEnd kBackEnd;

// WAYLAND_DISPLAY cannot be reached, as seen without trying: it names a
// socket in XDG_RUNTIME_DIR, which is not set (trying, libwayland would say
// so in a line of its own beside ours).
bool lacksRuntimeDir();

}  // namespace velquin::wayland
