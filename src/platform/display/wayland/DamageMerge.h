// A surface's damage in few rectangles. wlroots repaints the bounding box of
// an output's damage once it holds more than 20 rectangles, so that a frame
// of a few thin lines, sent as one rectangle for each band of rows they
// cross, has the compositor redraw nearly the whole screen; a handful of
// rectangles, each around neighbouring ones, stays close to what changed.
#pragma once

#include <cstddef>
#include <vector>

#include "core/Geometry.h"

namespace velquin::wayland {

// At most `most` rectangles that together cover `rectangles` (in the order
// they are listed, top to bottom): neighbours in the list become their
// bounding box, the pair that adds the fewest pixels first.
std::vector<Rect> mergeDamage(std::vector<Rect> rectangles, size_t most);

}  // namespace velquin::wayland
