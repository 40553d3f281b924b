// How the outputs of a Wayland desktop share the program's screen: together
// they cover the bounding box of their logical rectangles, which the program's
// screen is scaled onto as on any real screen; the picture the surfaces show
// from is that box at the device pixels of the densest output, and each
// output's surface shows its own part of it.
#pragma once

#include <vector>

#include "base/Geometry.h"

namespace velquin::wayland {

// One output as the compositor lays it out: its rectangle in logical pixels
// and how many device pixels it has for each of them (2 on a doubled
// screen, 1.5 on a fractional one).
struct OutputPlace {
    Rect logical;
    double scale = 1;
    friend bool operator==(const OutputPlace&, const OutputPlace&) = default;
};

class OutputLayout {
public:
    OutputLayout() = default;
    explicit OutputLayout(const std::vector<OutputPlace>& outputs);

    // The bounding box of the outputs in logical pixels.
    Rect box() const { return box_; }
    Size logicalSize() const { return {box_.width(), box_.height()}; }
    // Picture pixels for each logical pixel: the largest scale of the outputs.
    double scale() const { return scale_; }
    // The box in picture pixels.
    Size picture() const { return picture_; }
    size_t count() const { return places_.size(); }
    // Where output `index` lies in the picture.
    Rect part(size_t index) const;
    // Where it lies in the box, in logical pixels from the box's corner.
    Rect logicalPart(size_t index) const;
    // A rectangle of the box in logical pixels (from its corner), in picture pixels.
    Rect toPicture(const Rect& logical) const;
    // A position on output `index`, surface-local in logical pixels, from the box's corner.
    Point inBox(size_t index, double x, double y) const;

private:
    int toPicture(int logical) const;

    std::vector<OutputPlace> places_;
    Rect box_;
    double scale_ = 1;
    Size picture_;
};

}  // namespace velquin::wayland
