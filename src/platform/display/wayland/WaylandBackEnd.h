// The Wayland screen's row in the table of back ends (display/RealScreens.cpp).
#pragma once

#include "display/RealScreens.h"

namespace velquin::wayland {

extern const BackEnd kBackEnd;

}  // namespace velquin::wayland
