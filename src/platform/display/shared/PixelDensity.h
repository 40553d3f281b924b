// The platform drew its dialogs for monitors of about 96 dots per inch; on a
// denser one the program's screen is made smaller by a whole factor and
// scaled up by it, so that a dialog unit keeps about its size on the glass.
#pragma once

#include <optional>

#include "base/Geometry.h"

namespace velquin::shared {

// The monitor's dots per inch divided by 96, rounded to the nearest whole
// number, at least 1. Without a physical size (none reported, or 0), 2 for
// monitors 3200 pixels wide or more, else 1.
int densityFactor(int widthPixels, std::optional<int> widthMillimetres);

// The program's screen for a display of this size scaled up by the factor.
Size screenForFactor(Size display, int factor);

}  // namespace velquin::shared
