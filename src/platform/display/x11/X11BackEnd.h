// The X11 screen's row in the table of back ends (display/RealScreens.cpp).
#pragma once

#include "display/RealScreens.h"

namespace velquin::x11 {

extern const BackEnd kBackEnd;

}  // namespace velquin::x11
