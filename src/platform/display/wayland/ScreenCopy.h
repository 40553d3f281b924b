// The desktop's picture from a wlroots compositor's screencopy, before our
// surfaces cover it: each output copied in bands of rows into shared memory
// in the format the compositor offers, and put into the program's screen as
// the X11 window puts the root window's picture there, each program pixel
// taken from the first output pixel that will show it.
#pragma once

#include <string>
#include <vector>

#include "Globals.h"
#include "OutputLayout.h"
#include "display/shared/ScreenScaling.h"

struct wl_display;

namespace velquin::gdi {
class Surface;
}

namespace velquin::wayland {

// `outputs[i]` lies at layout.logicalPart(i); `scaling` maps the program's
// screen onto the layout's box in logical pixels.
bool copyOutputs(wl_display* display, Globals& globals, const std::vector<Output*>& outputs, const OutputLayout& layout,
                 const shared::ScreenScaling& scaling, gdi::Surface& screen, std::string& reason);

}  // namespace velquin::wayland
