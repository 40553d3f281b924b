// The web page's screen's row in the table of back ends (display/RealScreens.cpp).
#pragma once

#include "display/RealScreens.h"

namespace velquin::canvas {

extern const BackEnd kBackEnd;

}  // namespace velquin::canvas
