// The desktop that the screen shows before the saver starts when no image is
// chosen: a Windows 3.1 desktop drawn by code, the same for every run.
#pragma once

#include "Surface.h"

namespace velquin::gdi {

// Fills the whole screen, of any size, scaling a 640 x 480 design.
void drawBuiltinDesktop(Surface& screen);

}  // namespace velquin::gdi
