/*
 * Turns X events into the area that a window should cover. The constructor asks for the events and
 * settles once which CRTC is followed, if any. notices() only raises a flag; changed() lowers it
 * and asks for the area as it is then, so several events between two calls cost one query.
 */
#include "ScreenFollower.h"

#include "Crtcs.h"

namespace velquin::x11 {

ScreenFollower::ScreenFollower(::Display* connection, std::optional<Rect> monitor) : connection_(connection) {
    // The root window's size is the screen's; RandR tells of monitors that move within it.
    const ::Window root = DefaultRootWindow(connection_);
    // This replaces whatever mask the same connection had selected on the root window before.
    XSelectInput(connection_, root, StructureNotifyMask);
    int errorBase = 0;
    if (XRRQueryExtension(connection_, &randrEvent_, &errorBase))
        XRRSelectInput(connection_, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    else
        randrEvent_ = -1;
    if (monitor) {
        followedCrtc_ = crtcShowing(connection_, *monitor);
        // When no CRTC is found for the chosen monitor, nothing is followed: coveredArea() would
        // otherwise fall back to the root window and spread the window over the whole screen.
        following_ = followedCrtc_ != 0;
    }
}

bool ScreenFollower::notices(const XEvent& event) {
    const bool rootChanged = event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(connection_);
    const bool randr = randrEvent_ >= 0 &&
                       (event.type == randrEvent_ + RRScreenChangeNotify || event.type == randrEvent_ + RRNotify);
    // Xlib's own idea of the screen's size follows RandR's notice.
    if (randr) XRRUpdateConfiguration(const_cast<XEvent*>(&event));
    if (!rootChanged && !randr) return false;
    pending_ = following_;
    return true;
}

std::optional<Rect> ScreenFollower::changed() {
    if (!pending_) return std::nullopt;
    pending_ = false;
    std::optional<Rect> area = coveredArea();
    if (area && area->empty()) return std::nullopt;
    return area;
}

std::optional<Rect> ScreenFollower::coveredArea() {
    if (followedCrtc_) return crtcArea(connection_, followedCrtc_);
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(connection_, DefaultRootWindow(connection_), &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    return Rect{0, 0, int(width), int(height)};
}

}  // namespace velquin::x11
