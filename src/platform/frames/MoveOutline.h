// The outline of a window's frame that follows the pointer while the window
// is moved: drawn by inverting the screen, so that drawing it again takes it
// away. It is gone when this object goes.
#pragma once

#include "base/Geometry.h"

namespace velquin::user {
class User;
}

namespace velquin::frames {

class MoveOutline {
public:
    explicit MoveOutline(user::User& user) : user_(user) {}
    ~MoveOutline() { hide(); }
    MoveOutline(const MoveOutline&) = delete;
    MoveOutline& operator=(const MoveOutline&) = delete;

    // Shows it around a rectangle of the screen, wherever it showed before.
    void show(const Rect& around);
    void hide();
    bool shown() const { return shown_; }

private:
    void invert(const Rect& around);

    user::User& user_;
    Rect at_;
    bool shown_ = false;
};

}  // namespace velquin::frames
