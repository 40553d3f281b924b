/*
 * Places each output in one shared picture. The constructor unites the logical rectangles into a
 * box and takes the largest scale; the other methods then subtract the box's corner and, for the
 * picture, multiply by that scale.
 */
#include "OutputLayout.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace velquin::wayland {

OutputLayout::OutputLayout(const std::vector<OutputPlace>& outputs) : places_(outputs) {
    for (const OutputPlace& place : places_) {
        box_ = unite(box_, place.logical);
        scale_ = std::max(scale_, place.scale);
    }
    picture_ = {std::max(toPicture(box_.width()), 1), std::max(toPicture(box_.height()), 1)};
}

// Rounded, so that outputs that meet in logical pixels meet in the picture too.
int OutputLayout::toPicture(int logical) const { return int(std::lround(logical * scale_)); }

Rect OutputLayout::part(size_t index) const {
    assert(index < places_.size());
    return toPicture(logicalPart(index));
}

// Edges are rounded, not widths: at scale 1.5 a rectangle from 1 to 2 becomes 2 to 3.
Rect OutputLayout::toPicture(const Rect& logical) const {
    return {toPicture(logical.left), toPicture(logical.top), toPicture(logical.right), toPicture(logical.bottom)};
}

Rect OutputLayout::logicalPart(size_t index) const {
    assert(index < places_.size());
    return places_[index].logical.translated(-box_.left, -box_.top);
}

// Floored, so that -0.5 gives -1, outside the output, and not 0.
Point OutputLayout::inBox(size_t index, double x, double y) const {
    assert(index < places_.size());
    const Rect& logical = places_[index].logical;
    return {logical.left - box_.left + int(std::floor(x)), logical.top - box_.top + int(std::floor(y))};
}

}  // namespace velquin::wayland
