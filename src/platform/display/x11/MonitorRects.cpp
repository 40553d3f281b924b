#include "MonitorRects.h"

#include <X11/extensions/Xrandr.h>

#include "Crtcs.h"
#include "display/shared/MonitorAreas.h"

namespace velquin::x11 {

namespace {

// The rectangles of the root window that monitors show, or none where RandR does not say.
std::vector<Rect> shownByMonitors(::Display* connection) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(connection, &eventBase, &errorBase) || !XRRQueryVersion(connection, &major, &minor))
        return {};
    std::vector<Rect> shown;
    if (major > 1 || minor >= 5) {
        int count = 0;
        if (XRRMonitorInfo* monitors = XRRGetMonitors(connection, DefaultRootWindow(connection), True, &count)) {
            for (int i = 0; i < count; ++i)
                shown.push_back({monitors[i].x, monitors[i].y, monitors[i].x + monitors[i].width,
                                 monitors[i].y + monitors[i].height});
            XRRFreeMonitors(monitors);
        }
        if (!shown.empty()) return shown;
    }
    XRRScreenResources* resources = currentScreenResources(connection);
    for (int i = 0; resources && i < resources->ncrtc; ++i) {
        if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(connection, resources, resources->crtcs[i])) {
            if (auto area = shownArea(*crtc)) shown.push_back(*area);
            XRRFreeCrtcInfo(crtc);
        }
    }
    if (resources) XRRFreeScreenResources(resources);
    return shown;
}

}  // namespace

std::vector<Rect> monitorRects(::Display* connection, const Rect& bounds, const shared::ScreenScaling& scaling) {
    std::vector<Rect> onWindow;
    for (const Rect& monitor : shownByMonitors(connection))
        onWindow.push_back(intersect(monitor, bounds).translated(-bounds.left, -bounds.top));
    return shared::monitorsOnProgram(onWindow, scaling);
}

}  // namespace velquin::x11
