// A surface's damage. A frame of the saver is a few long thin lines, and
// their damage is made from their own pixels: each line's straight runs,
// grouped while a box stays within twice the pixels it holds, its boxes in
// bands of rows, or the bands that the screen sends. Those boxes are then
// joined, neighbours first, in one of three ways. Close: only while the
// damage stays within 3 times the pixels (for slanted lines that is
// hundreds of rectangles a frame). Few: down to 8 rectangles a surface,
// whatever they add. Hug: down to the count of at most 16 whose repaint
// costs wlroots least. wlroots repaints what a surface damaged with what it
// damaged the frame before, at a cost for each rectangle of that region
// besides its pixels, and the whole extents once the region holds more
// than 20 rectangles; a compositor also builds its region one rectangle at
// a time, in time that grows with the square of their number. Measured at
// 1920x1080 and 10 frames a second, close damage costs sway 1.7 (pixman)
// about 7 times and weston 10 about 4 times the processor time of hug; few
// 1 to 1.3 times. Hug is the default; VELQUIN_DAMAGE=close (or few, hug) chooses.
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

// Boxes that cover the changes inside `bounds`, from the lines' own
// geometry: each changed area as it is, and each line as a box for each
// band of rows it crosses (the box of its first and last pixel there; a
// band is a twelfth of the bounds' height, at least 16 rows), listed band
// by band from the top, and from the left within a band: what hug joins.
std::vector<Rect> changeBands(const gdi::Surface::Changes& changes, const Rect& bounds);

// At most `most` rectangles that together cover `rectangles` (in the order
// they are listed): neighbours in the list become their bounding box, the
// pair that adds the fewest pixels first, as long as the rectangles' pixels
// in all stay within `budget`; fewer joins where it would not. O(n log n).
std::vector<Rect> mergeDamage(std::vector<Rect> rectangles, size_t most,
                              int64_t budget = std::numeric_limits<int64_t>::max());

// What a compositor holds of damage rectangles: a region of bands of rows,
// each band its spans from left to right, bands of the same spans joined
// (pixman's form, which wlroots counts), and the pixels it covers.
struct DamageRegion {
    size_t rectangles = 0;
    int64_t pixels = 0;
    Rect extents;
};
DamageRegion regionOf(const std::vector<Rect>& rectangles);

// A surface's damage ends up in its output's region with that of the frame
// before (the buffer the compositor draws into next shows the one before
// last); a region of more rectangles than this, wlroots repaints whole
// across its extents.
constexpr size_t kMostRegionRectangles = 20;
// What wlroots' repaint of the region costs, in pixels copied: each of its
// rectangles costs it as much again as many pixels (a composite for each
// surface under it), and past kMostRegionRectangles it repaints the extents.
int64_t repaintCost(const DamageRegion& region);

enum class DamageFit { Few, Close, Hug };

// VELQUIN_DAMAGE's choice (few, close, hug); Hug without it.
DamageFit damageFitChosen();

// Damage rectangles for a surface showing `part` of the picture, in the
// surface's own pixels: the frame's boxes (picture pixels) inside it, joined
// as `fit` says: few takes what the screen sent, close changeBoxes() and hug
// changeBands(). Hug joins them, neighbours first, to at most 16, and fewer
// while that lowers the repaintCost() of the region they make with
// `previous` (the surface's damage of the frame before).
std::vector<Rect> surfaceDamage(const std::vector<Rect>& boxes, const Rect& part, DamageFit fit,
                                const std::vector<Rect>& previous = {});

}  // namespace velquin::wayland
