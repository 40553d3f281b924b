// What a device context holds between calls: where its coordinates start,
// where it may draw, and the objects and modes selected into it.
#pragma once

#include "base/Geometry.h"
#include "base/Region.h"
#include "windows.h"

namespace velquin::gdi {

// The platform's numbers, which SetStretchBltMode takes and returns.
enum class StretchMode : short {
    BlackOnWhite = BLACKONWHITE,
    WhiteOnBlack = WHITEONBLACK,
    ColorOnColor = COLORONCOLOR,
};

struct DeviceContext {
    Point origin;    // screen position of the DC's 0, 0
    Region visible;  // in screen coordinates
    HPEN pen;
    HBRUSH brush;
    StretchMode stretchMode = StretchMode::BlackOnWhite;
    Point position;  // the current position, which LineTo would use
};

}  // namespace velquin::gdi
