// The screen's CRTCs, through RandR 1.3: what each shows of the screen.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <optional>

#include "base/Geometry.h"

namespace velquin::x11 {

// The screen's resources as the server has them (no new probe of the
// outputs); null where the server has no RandR 1.3. Freed by the caller.
XRRScreenResources* currentScreenResources(::Display* connection);
// What the CRTC shows of the screen; none while it shows nothing.
std::optional<Rect> shownArea(const XRRCrtcInfo& crtc);
// The CRTC that shows exactly this rectangle of the screen; 0 for none.
RRCrtc crtcShowing(::Display* connection, const Rect& area);
// What the CRTC shows now.
std::optional<Rect> crtcArea(::Display* connection, RRCrtc crtc);

}  // namespace velquin::x11
