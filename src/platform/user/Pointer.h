// The pointer: where it is on the screen, which cursor it shows, and the
// display count of ShowCursor. It shows while the count is 0 or more and a
// cursor is set.
#pragma once

#include "base/Geometry.h"
#include "windows.h"

namespace velquin {
class Display;
}

namespace velquin::user {

class Pointer {
public:
    // The platform's arrow, the cursor before any other is set.
    static constexpr HCURSOR kArrow = HCURSOR(0x7F00);

    Pointer(Display& display, Size screen);

    Point position() const { return position_; }
    // Clips to the screen; true when the pointer moved.
    bool moveTo(Point point);
    Point clipped(Point point) const;

    HCURSOR cursor() const { return cursor_; }
    HCURSOR setCursor(HCURSOR cursor);
    short showCount() const { return showCount_; }
    short show(bool show);
    bool visible() const { return showCount_ >= 0 && cursor_; }

private:
    void tellDisplay(bool wasVisible);

    Display& display_;
    Size screen_;
    Point position_;
    HCURSOR cursor_ = kArrow;
    short showCount_ = 0;
};

}  // namespace velquin::user
