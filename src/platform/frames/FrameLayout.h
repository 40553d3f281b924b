// Where the parts of a window's outside lie, from its style and size: the
// frame, the caption bar, the system-menu box at the caption's left, and the
// client area inside. Painting, the hit test and the system menu's popup
// all place themselves by it.
#pragma once

#include "base/Geometry.h"
#include "windows.h"

namespace velquin::user {
struct Window;
}

namespace velquin::frames {

// In window coordinates: 0, 0 is the top-left of the window's rectangle.
struct FrameLayout {
    Rect window;
    Rect client;
    // The bar without the line below it; empty without a caption.
    Rect caption;
    // Inside the caption at its left, its separating line included; empty without WS_SYSMENU.
    Rect systemMenuBox;
    // Where the caption's text is centred: the bar right of the box.
    Rect captionText;
};

FrameLayout frameLayout(const user::Window& window);

// WM_NCHITTEST's default answer for a point in window coordinates.
short hitTest(const user::Window& window, Point inWindow);

}  // namespace velquin::frames
