// The keyboard and the pointer held for a window over everything while a
// full-screen program runs: all keys go to it, whichever window has the
// focus, and the pointer stays within it, so that it cannot reach a monitor
// that the window does not cover. A grab that another client holds is
// tried again at the next take().
#pragma once

#include <X11/Xlib.h>

namespace velquin::x11 {

class InputGrabs {
public:
    InputGrabs(::Display* connection, ::Window window) : connection_(connection), window_(window) {}

    bool held() const { return keyboard_ && pointer_; }
    // Takes what is not held yet; the window must be viewable.
    void take();
    // Lets go, synchronously, so that the input is free for others on return.
    void release();
    // The server let go of both (the window was unmapped); nothing is sent.
    void forget() { keyboard_ = pointer_ = false; }
    // The window changed its extent: the pointer is confined anew.
    void confineAgain();

private:
    ::Display* connection_;
    ::Window window_;
    bool keyboard_ = false;
    bool pointer_ = false;
};

}  // namespace velquin::x11
