// How dense the monitors under an area of the X screen are, as the factor of
// shared/PixelDensity.h: from the physical size that RandR's outputs report,
// else from the X screen's own size in millimetres.
#pragma once

#include <X11/Xlib.h>

#include "base/Geometry.h"

namespace velquin::x11 {

// Of several monitors, the largest factor: a dialog then stays readable on
// each of them, and on a less dense one beside it is only larger.
int densityFactorUnder(::Display* connection, const Rect& area);

}  // namespace velquin::x11
