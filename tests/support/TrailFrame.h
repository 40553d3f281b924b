// A frame of a polygon trail as the saver's step draws one, for the damage
// tests and benchmarks: a trail of eight outlines of five vertices, each
// vertex moving on by its own velocity from one outline to the next, then
// the frame: the newest outline drawn, the oldest drawn over in black.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Geometry.h"
#include "gdi/Surface.h"

namespace velquin::testing {

struct TrailFrame {
    gdi::Surface before;
    gdi::Surface after;
    gdi::Surface::Changes changes;  // the frame's, as the screen recorded them
    int64_t changed = 0;            // pixels that differ between before and after

    // How many of the pixels that changed the rectangles miss, and how many pixels they cover in all.
    struct Coverage {
        int64_t missed = 0;
        int64_t covered = 0;
    };
    Coverage coverage(const std::vector<Rect>& damage) const;
};

// The trail spread over a screen of this size; `step` frames later, the
// trail has moved on by so many outlines (the frame before is step - 1's).
TrailFrame trailFrame(Size screen, int step = 0);

}  // namespace velquin::testing
