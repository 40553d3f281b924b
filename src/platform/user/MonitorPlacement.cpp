/*
 * Picks the monitor whose area is nearest to a window's centre and shifts the window into it
 * without resizing.
 */
#include "MonitorPlacement.h"

#include <cstdint>
#include <limits>

namespace velquin::user {

namespace {

// How far a point lies from a rectangle, squared; 0 inside it.
int64_t distanceSquared(const Rect& area, int x, int y) {
    // The right edge is exclusive: for left 0 and right 800, x = 799 gives 0, x = 800 gives 1 and
    // x = -3 gives 3.
    const int64_t dx = x < area.left ? area.left - x : x >= area.right ? x - (area.right - 1) : 0;
    const int64_t dy = y < area.top ? area.top - y : y >= area.bottom ? y - (area.bottom - 1) : 0;
    return dx * dx + dy * dy;
}

bool inside(const Rect& window, const Rect& monitor) { return intersect(window, monitor) == window; }

}  // namespace

Rect onOneMonitor(const Rect& window, const std::vector<Rect>& monitors) {
    if (window.empty()) return window;
    const Rect* chosen = nullptr;
    int64_t nearest = std::numeric_limits<int64_t>::max();
    const int centreX = window.left + window.width() / 2;
    const int centreY = window.top + window.height() / 2;
    for (const Rect& monitor : monitors) {
        if (monitor.empty()) continue;
        if (inside(window, monitor)) return window;
        const int64_t distance = distanceSquared(monitor, centreX, centreY);
        if (distance < nearest) {
            nearest = distance;
            chosen = &monitor;
        }
    }
    // Beyond keeping oversized windows in place, this ensures that clamp's upper bound is not
    // below its lower one, which std::clamp requires.
    if (!chosen || window.width() > chosen->width() || window.height() > chosen->height()) return window;
    // On a monitor from 0 to 800, a window 200 wide at 700 moves to 600.
    const int left = std::clamp(window.left, chosen->left, chosen->right - window.width());
    const int top = std::clamp(window.top, chosen->top, chosen->bottom - window.height());
    return window.translated(left - window.left, top - window.top);
}

}  // namespace velquin::user
