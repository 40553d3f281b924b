// A surface's damage. A frame of the saver is a few long thin lines, and
// their damage is made from their own pixels: each line's straight runs,
// grouped while a box stays within twice the pixels it holds. Those boxes
// are then joined, neighbours first, in one of two ways. Close: only while
// the damage stays within 3 times the pixels (for slanted lines that is
// hundreds of rectangles a frame). Few: down to 8 rectangles a surface,
// whatever they add. Few is the default, since the compositors spend more
// on each rectangle than on each pixel of thin lines: measured at 1920x1080
// and 10 frames a second, sway 1.7 (pixman) took 4 times, weston 10 five
// times as much processor time with close damage as with few, and wlroots
// repaints the bounding box of an output's damage once it holds more than
// 20 rectangles. VELQUIN_DAMAGE=close (or few) chooses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/Geometry.h"
#include "gdi/Surface.h"

namespace velquin::wayland {

// A rectangle of damage and how many changed pixels it holds.
struct DamageBox {
    Rect area;
    int64_t pixels = 0;
};

// Boxes that cover the changes inside `bounds`: each changed area as it is,
// each line as boxes around consecutive runs of its pixels, a box at most
// `slack` times the pixels it holds (a single run, however slanted the line,
// is one box of its own pixels).
std::vector<DamageBox> changeBoxes(const gdi::Surface::Changes& changes, const Rect& bounds, int slack);
// With the slack that surfaceDamage() counts on.
std::vector<DamageBox> changeBoxes(const gdi::Surface::Changes& changes, const Rect& bounds);

// At most `most` rectangles that together cover `rectangles` (in the order
// they are listed): neighbours in the list become their bounding box, the
// pair that adds the fewest pixels first, as long as the rectangles' pixels
// in all stay within `budget`; fewer joins where it would not. O(n log n).
std::vector<Rect> mergeDamage(std::vector<Rect> rectangles, size_t most,
                              int64_t budget = std::numeric_limits<int64_t>::max());

enum class DamageFit { Few, Close };

// VELQUIN_DAMAGE's choice; Few without it.
DamageFit damageFitChosen();

// Damage rectangles for a surface showing `part` of the picture, in the
// surface's own pixels: the frame's boxes (picture pixels) inside it, joined as `fit` says.
std::vector<Rect> surfaceDamage(const std::vector<Rect>& boxes, const Rect& part, DamageFit fit);

}  // namespace velquin::wayland
