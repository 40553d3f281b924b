#include "Monitors.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace velquin::x11 {

std::vector<Rect> monitorAreas(::Display* connection) {
    std::vector<Rect> areas;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (XRRQueryExtension(connection, &eventBase, &errorBase) && XRRQueryVersion(connection, &major, &minor) &&
        (major > 1 || minor >= 5)) {
        int count = 0;
        if (XRRMonitorInfo* monitors = XRRGetMonitors(connection, DefaultRootWindow(connection), True, &count)) {
            for (int pass = 0; pass < 2; ++pass) {
                for (int i = 0; i < count; ++i) {
                    const XRRMonitorInfo& monitor = monitors[i];
                    if (bool(monitor.primary) != (pass == 0) || monitor.width <= 0 || monitor.height <= 0) continue;
                    areas.push_back({monitor.x, monitor.y, monitor.x + monitor.width, monitor.y + monitor.height});
                }
            }
            XRRFreeMonitors(monitors);
        }
    }
    if (areas.empty()) {
        const int screen = DefaultScreen(connection);
        areas.push_back({0, 0, DisplayWidth(connection, screen), DisplayHeight(connection, screen)});
    }
    return areas;
}

Rect usableArea(::Display* connection, const Rect& monitor) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom workArea = XInternAtom(connection, "_NET_WORKAREA", True);
    Rect usable = monitor;
    if (workArea != None &&
        XGetWindowProperty(connection, DefaultRootWindow(connection), workArea, 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4) {
        // Format 32 arrives as longs, whatever their size.
        const long* values = reinterpret_cast<const long*>(data);
        const Rect area{int(values[0]), int(values[1]), int(values[0] + values[2]), int(values[1] + values[3])};
        const Rect inside = intersect(area, monitor);
        if (!inside.empty()) usable = inside;
    }
    if (data) XFree(data);
    return usable;
}

}  // namespace velquin::x11
