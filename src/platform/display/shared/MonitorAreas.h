// The monitors of a real screen as the program's screen sees them: each
// monitor's display pixels taken back through the scaling to the program
// pixels that it shows whole, so that a window inside one of them is never
// cut by a seam, however the program's screen is scaled onto the display.
#pragma once

#include <vector>

#include "ScreenScaling.h"
#include "base/Geometry.h"

namespace velquin::shared {

// `onDisplay`: the monitors in display pixels from the display's corner.
// Monitors that show none of the program's screen are left out; with none
// left, the whole program's screen is one monitor.
std::vector<Rect> monitorsOnProgram(const std::vector<Rect>& onDisplay, const ScreenScaling& scaling);

}  // namespace velquin::shared
