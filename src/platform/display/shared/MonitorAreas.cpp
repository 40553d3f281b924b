/*
 * Turns monitor rectangles in display pixels into program rectangles, trimming from each the edge
 * pixels that a seam cuts.
 */
#include "MonitorAreas.h"

namespace velquin::shared {

namespace {

// The program pixels whose display pixels all lie inside `area`.
Rect shownWhole(const Rect& area, const ScreenScaling& scaling) {
    const Rect shown = intersect(area, scaling.area());
    if (shown.empty()) return {};
    Point first = scaling.toProgram({shown.left, shown.top});
    Point last = scaling.toProgram({shown.right - 1, shown.bottom - 1});
    const auto pixel = [&](Point at) { return scaling.toDisplay(Rect{at.x, at.y, at.x + 1, at.y + 1}); };
    // With 4 program columns on 10 display columns, column 1 covers display columns 3 and 4; a
    // seam at 4 cuts it, so neither monitor's rectangle contains it.
    if (pixel(first).left < shown.left) ++first.x;
    if (pixel(first).top < shown.top) ++first.y;
    if (pixel(last).right > shown.right) --last.x;
    if (pixel(last).bottom > shown.bottom) --last.y;
    const Rect whole{first.x, first.y, last.x + 1, last.y + 1};
    // A strip narrower than one program pixel can leave first past last; that becomes the plain
    // empty rectangle.
    return whole.empty() ? Rect{} : whole;
}

}  // namespace

std::vector<Rect> monitorsOnProgram(const std::vector<Rect>& onDisplay, const ScreenScaling& scaling) {
    std::vector<Rect> monitors;
    for (const Rect& monitor : onDisplay)
        if (Rect whole = shownWhole(monitor, scaling); !whole.empty()) monitors.push_back(whole);
    if (monitors.empty()) monitors.push_back({0, 0, scaling.program().width, scaling.program().height});
    return monitors;
}

}  // namespace velquin::shared
