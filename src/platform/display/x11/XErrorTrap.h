// Xlib reports a failed request to one process-wide handler, whose default
// ends the process; while a trap exists, the handler only notes the error,
// for requests that may fail as a matter of course (reading the root
// window's picture, attaching shared memory over a network).
#pragma once

#include <X11/Xlib.h>

namespace velquin::x11 {

class XErrorTrap {
public:
    explicit XErrorTrap(::Display* connection);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // The code of the last error of the requests made since the trap was set, or 0.
    int error();

private:
    ::Display* connection_;
    int (*previous_)(::Display*, XErrorEvent*) = nullptr;
};

}  // namespace velquin::x11
