/*
 * Keeps the pointer inside the screen and reports it to the display only when a change of cursor
 * or count turns it from hidden to shown or back.
 */
#include "Pointer.h"

#include <algorithm>

#include "display/Display.h"

namespace velquin::user {

Pointer::Pointer(Display& display, Size screen)
    : display_(display), screen_(screen), position_{screen.width / 2, screen.height / 2} {}

Point Pointer::clipped(Point point) const {
    // The last pixel is size minus one: on a screen 640 wide, x runs from 0 to 639. The screen
    // must measure at least 1 by 1, since std::clamp needs ordered limits.
    return {std::clamp(point.x, 0, screen_.width - 1), std::clamp(point.y, 0, screen_.height - 1)};
}

bool Pointer::moveTo(Point point) {
    Point target = clipped(point);
    if (target == position_) return false;
    position_ = target;
    return true;
}

HCURSOR Pointer::setCursor(HCURSOR cursor) {
    bool wasVisible = visible();
    HCURSOR previous = cursor_;
    cursor_ = cursor;
    tellDisplay(wasVisible);
    return previous;
}

short Pointer::show(bool show) {
    bool wasVisible = visible();
    // Calls nest: two hides from 0 give -2, and only the second show after them brings the pointer
    // back.
    showCount_ = short(showCount_ + (show ? 1 : -1));
    tellDisplay(wasVisible);
    return showCount_;
}

void Pointer::tellDisplay(bool wasVisible) {
    if (visible() != wasVisible) display_.showPointer(visible());
}

}  // namespace velquin::user
