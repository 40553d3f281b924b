// SC_MOVE: a window follows the pointer (a drag of its caption, the button
// held) or the arrow keys, as an outline of its frame; it moves there when
// the button is released or Enter is pressed, and stays when Escape is.
// The loop keeps the keys and the pointer and dispatches everything else,
// with the outline taken away while others draw.
#pragma once

#include "base/Geometry.h"
#include "windows.h"

namespace velquin::user {
class User;
}

namespace velquin::frames {

class MoveOutline;

class WindowMover {
public:
    // How far one press of an arrow key moves the outline.
    static constexpr int kKeyboardStep = 8;

    explicit WindowMover(user::User& user) : user_(user) {}

    void run(HWND window, bool byMouse);

private:
    enum class Outcome { NotMine, Continue, Cancel, Done };
    Outcome take(const MSG& message, bool byMouse);
    // The point that drags the outline, kept on the screen.
    void dragTo(Point point);
    // An arrow key: the outline and the pointer move on together.
    Outcome step(int dx, int dy);

    user::User& user_;
    Rect start_;
    Point anchor_;
    Point drag_;
};

}  // namespace velquin::frames
