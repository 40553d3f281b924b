// Where a top-level window is shown when the desktop has several monitors:
// on one of them, as later versions of the platform keep their dialogs. A
// window the program places across the seam of two monitors, or partly where
// no monitor shows it, goes onto the monitor that holds its centre (else the
// one nearest to it), moved by the least that brings it inside.
#pragma once

#include <vector>

#include "base/Geometry.h"

namespace velquin::user {

// The window's rectangle on the screen as it is shown. A window inside one
// monitor stays where it is, and so does one larger than the monitor it
// would go to (a window over the whole screen, such as a saver's, covers
// every monitor on purpose).
Rect onOneMonitor(const Rect& window, const std::vector<Rect>& monitors);

}  // namespace velquin::user
