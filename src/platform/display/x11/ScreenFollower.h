// What a window over the whole desktop, or over one monitor, follows: the
// X screen's size (the root window's), or the mode of the CRTC that showed
// the chosen monitor at the start. It hears of changes through the root
// window's ConfigureNotify and RandR's notices, and says what the window is
// to cover once they have come.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <optional>

#include "base/Geometry.h"

namespace velquin::x11 {

class ScreenFollower {
public:
    // monitor: the area of the one monitor chosen, none for the whole screen.
    ScreenFollower(::Display* connection, std::optional<Rect> monitor);

    // Whether the event is one of the changes followed; true also once the
    // event was seen, until changed() is asked.
    bool notices(const XEvent& event);
    // The area to cover now, once something changed; none when nothing did
    // or the monitor shows nothing (switched off: the window stays).
    std::optional<Rect> changed();

private:
    std::optional<Rect> coveredArea();

    ::Display* connection_;
    RRCrtc followedCrtc_ = 0;
    bool following_ = true;
    int randrEvent_ = -1;
    bool pending_ = false;
};

}  // namespace velquin::x11
