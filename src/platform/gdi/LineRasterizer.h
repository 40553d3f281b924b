// The platform's rule for one-pixel cosmetic lines between pixel centres:
// the pixel nearest the ideal line in each column (slopes up to 1) or each
// row (steeper), a tie going to the upper pixel in a column and to the left
// pixel in a row. The start pixel is lit, the end pixel is not. The pixels
// depend on the end points only, so drawing the same segment again, in any
// colour, covers exactly the same pixels.
//
// Step t (0 <= t < length) goes t pixels along the longer axis and
// offset(t) = floor((2 t minor + major - tieBias) / (2 major)) along the
// other. Because the offset has this closed form, a clip rectangle cuts the
// steps into one span by arithmetic, and the span is drawn by stepping a
// pointer without testing any pixel.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Surface.h"
#include "base/Geometry.h"

namespace velquin::gdi {

class LineRasterizer {
public:
    // The steps first to end - 1.
    struct Steps {
        int64_t first = 0;
        int64_t end = 0;
        bool empty() const { return first >= end; }
    };

    LineRasterizer(Point from, Point to);

    int64_t length() const { return major_; }
    Steps allSteps() const { return {0, major_}; }
    // The steps whose pixels lie inside area.
    Steps stepsInside(const Rect& area) const;
    // Callers clip: every pixel of the steps lies on the surface.
    void draw(Surface& surface, Steps steps, uint32_t color) const;
    // Calls visit(x, y) for the pixel of each step, in order.
    template <typename Visit>
    void forEachPixel(Steps steps, Visit&& visit) const;
    // Calls visit(run) for each straight run of the steps' pixels, in order:
    // the rectangle, one pixel thick, of the steps that share a row (slopes
    // up to 1) or a column (steeper).
    template <typename Visit>
    void forEachRun(Steps steps, Visit&& visit) const;

private:
    // Where step t lies, and how far it is from the next step across.
    struct Position {
        int x;
        int y;
        int64_t error;
    };
    Position positionAt(int64_t t) const;
    struct Cursor {
        int64_t error;
        ptrdiff_t at;  // index of the pixel in the surface
    };
    // Callers clip: step t lies on the surface.
    Cursor cursorAt(const Surface& surface, int64_t t) const;
    int64_t offsetAt(int64_t t) const { return (2 * t * minor_ + tieStart_) / (2 * major_); }
    // The first step whose offset is at least k.
    int64_t firstStepWithOffset(int64_t k) const;
    // The steps whose coordinate start + direction * value lies in [low, high),
    // for value = t along the longer axis.
    static Steps stepsBetween(int start, int direction, int low, int high);

    Point from_;
    bool alongX_;
    int majorDirection_;
    int minorDirection_;
    int64_t major_;
    int64_t minor_;
    int64_t tieStart_;  // major - tieBias: the numerator of the offset at step 0
};

template <typename Visit>
void LineRasterizer::forEachPixel(Steps steps, Visit&& visit) const {
    if (steps.empty()) return;
    Position at = positionAt(steps.first);
    int& major = alongX_ ? at.x : at.y;
    int& minor = alongX_ ? at.y : at.x;
    for (int64_t n = steps.end - steps.first; n > 0; --n) {
        visit(at.x, at.y);
        major += majorDirection_;
        at.error += 2 * minor_;
        if (at.error >= 0) {
            minor += minorDirection_;
            at.error -= 2 * major_;
        }
    }
}

template <typename Visit>
void LineRasterizer::forEachRun(Steps steps, Visit&& visit) const {
    if (steps.empty()) return;
    Position at = positionAt(steps.first);
    int& major = alongX_ ? at.x : at.y;
    int& minor = alongX_ ? at.y : at.x;
    int runStart = major;
    for (int64_t n = steps.end - steps.first; n > 0; --n) {
        at.error += 2 * minor_;
        const bool across = at.error >= 0;
        // The run ends here when the next step goes across, or there is none.
        if (across || n == 1) {
            const int low = std::min(runStart, major), high = std::max(runStart, major) + 1;
            visit(alongX_ ? Rect{low, minor, high, minor + 1} : Rect{minor, low, minor + 1, high});
        }
        major += majorDirection_;
        if (across) {
            minor += minorDirection_;
            at.error -= 2 * major_;
            runStart = major;
        }
    }
}

}  // namespace velquin::gdi
