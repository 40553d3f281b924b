/*
 * Translates between CRTC ids and the rectangles of the root window they show, in both directions.
 * Each lookup asks the server for its resources afresh and frees them before it returns, so no
 * answer is cached, and both read a CRTC through shownArea.
 */
#include "Crtcs.h"

namespace velquin::x11 {

XRRScreenResources* currentScreenResources(::Display* connection) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // XRRGetScreenResourcesCurrent needs RandR 1.3: version 1.2 yields null here, 1.3 and 2.0
    // pass.
    bool current = XRRQueryExtension(connection, &eventBase, &errorBase) &&
                   XRRQueryVersion(connection, &major, &minor) && (major > 1 || minor >= 3);
    return current ? XRRGetScreenResourcesCurrent(connection, DefaultRootWindow(connection)) : nullptr;
}

std::optional<Rect> shownArea(const XRRCrtcInfo& crtc) {
    if (crtc.mode == None) return std::nullopt;
    // Right and bottom are exclusive: 1920x1080 at (1920, 0) gives {1920, 0, 3840, 1080}.
    return Rect{crtc.x, crtc.y, crtc.x + int(crtc.width), crtc.y + int(crtc.height)};
}

RRCrtc crtcShowing(::Display* connection, const Rect& area) {
    XRRScreenResources* resources = currentScreenResources(connection);
    RRCrtc found = 0;
    for (int i = 0; resources && i < resources->ncrtc && !found; ++i) {
        if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(connection, resources, resources->crtcs[i])) {
            // An idle CRTC gives nullopt, which equals no Rect, not even an empty one.
            if (shownArea(*crtc) == area) found = resources->crtcs[i];
            XRRFreeCrtcInfo(crtc);
        }
    }
    if (resources) XRRFreeScreenResources(resources);
    return found;
}

std::optional<Rect> crtcArea(::Display* connection, RRCrtc crtc) {
    XRRScreenResources* resources = currentScreenResources(connection);
    if (!resources) return std::nullopt;
    std::optional<Rect> area;
    if (XRRCrtcInfo* info = XRRGetCrtcInfo(connection, resources, crtc)) {
        area = shownArea(*info);
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    return area;
}

}  // namespace velquin::x11
