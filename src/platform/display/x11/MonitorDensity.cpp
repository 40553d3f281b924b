/*
 * Finds the largest density factor among the CRTCs that have an output and whose shown area meets
 * the given one. Each factor sets a width in pixels against one in millimetres, which comes from
 * the CRTC's outputs or, failing that, from its share of the X screen's width. The RandR
 * structures are freed on the way.
 */
#include "MonitorDensity.h"

#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "Crtcs.h"
#include "display/shared/PixelDensity.h"

namespace velquin::x11 {

namespace {

// The X screen's millimetres spread evenly over its pixels; Xvfb, for one,
// reports its size only here (from -dpi), and none for its output.
std::optional<int> screenMillimetres(::Display* connection, int widthPixels) {
    int screen = DefaultScreen(connection);
    int pixels = DisplayWidth(connection, screen);
    int millimetres = DisplayWidthMM(connection, screen);
    if (pixels <= 0 || millimetres <= 0) return std::nullopt;
    // Adding half the divisor rounds to the nearest millimetre: 1000 of 3000 pixels on an 800 mm
    // screen give 801500 / 3000 = 267. The product is taken in 64 bits so that it cannot overflow
    // an int.
    return int((int64_t(widthPixels) * millimetres + pixels / 2) / pixels);
}

std::optional<int> outputMillimetres(::Display* connection, XRRScreenResources* resources, const XRRCrtcInfo& crtc) {
    std::optional<int> millimetres;
    for (int i = 0; i < crtc.noutput && !millimetres; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(connection, resources, crtc.outputs[i]);
        if (!output) continue;
        // A width of 0 means the size is unknown, so the search goes on to the next output.
        if (output->connection == RR_Connected && output->mm_width > 0) millimetres = int(output->mm_width);
        XRRFreeOutputInfo(output);
    }
    return millimetres;
}

int monitorFactor(::Display* connection, int widthPixels, std::optional<int> millimetres) {
    if (!millimetres) millimetres = screenMillimetres(connection, widthPixels);
    return shared::densityFactor(widthPixels, millimetres);
}

}  // namespace

int densityFactorUnder(::Display* connection, const Rect& area) {
    XRRScreenResources* resources = currentScreenResources(connection);
    int factor = 0;
    // Null resources skip the loop, and factor stays 0 for the fallback below.
    for (int i = 0; resources && i < resources->ncrtc; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(connection, resources, resources->crtcs[i]);
        if (!crtc) continue;
        std::optional<Rect> shown = shownArea(*crtc);
        if (shown && crtc->noutput > 0 && !intersect(*shown, area).empty()) {
            std::optional<int> millimetres = outputMillimetres(connection, resources, *crtc);
            factor = std::max(factor, monitorFactor(connection, shown->width(), millimetres));
        }
        XRRFreeCrtcInfo(crtc);
    }
    if (resources) XRRFreeScreenResources(resources);
    // Without RandR's monitors, the area is taken as one monitor.
    return factor > 0 ? factor : monitorFactor(connection, area.width(), std::nullopt);
}

}  // namespace velquin::x11
