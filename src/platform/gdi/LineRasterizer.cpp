#include "LineRasterizer.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace velquin::gdi {

LineRasterizer::LineRasterizer(Point from, Point to) : from_(from) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    alongX_ = std::abs(dx) >= std::abs(dy);
    const int stepX = dx < 0 ? -1 : 1;
    const int stepY = dy < 0 ? -1 : 1;
    majorDirection_ = alongX_ ? stepX : stepY;
    minorDirection_ = alongX_ ? stepY : stepX;
    major_ = alongX_ ? std::abs(dx) : std::abs(dy);
    minor_ = alongX_ ? std::abs(dy) : std::abs(dx);
    // A tie rounds toward the upper or left pixel, which is the smaller
    // offset when the other axis goes down or right.
    tieStart_ = major_ - (minorDirection_ > 0 ? 1 : 0);
}

int64_t LineRasterizer::firstStepWithOffset(int64_t k) const {
    if (k <= 0) return 0;
    if (minor_ == 0) return major_;  // the offset stays 0
    const int64_t needed = 2 * major_ * k - tieStart_;
    return (needed + 2 * minor_ - 1) / (2 * minor_);
}

LineRasterizer::Steps LineRasterizer::stepsBetween(int start, int direction, int low, int high) {
    if (direction > 0) return {int64_t(low) - start, int64_t(high) - start};
    return {int64_t(start) - high + 1, int64_t(start) - low + 1};
}

LineRasterizer::Steps LineRasterizer::stepsInside(const Rect& area) const {
    if (area.empty() || major_ == 0) return {};
    const Steps along = alongX_ ? stepsBetween(from_.x, majorDirection_, area.left, area.right)
                                : stepsBetween(from_.y, majorDirection_, area.top, area.bottom);
    const Steps offsets = alongX_ ? stepsBetween(from_.y, minorDirection_, area.top, area.bottom)
                                  : stepsBetween(from_.x, minorDirection_, area.left, area.right);
    if (offsets.empty()) return {};
    const Steps across{firstStepWithOffset(offsets.first), firstStepWithOffset(offsets.end)};
    return {std::max({int64_t(0), along.first, across.first}), std::min({major_, along.end, across.end})};
}

LineRasterizer::Position LineRasterizer::positionAt(int64_t t) const {
    const int64_t offset = offsetAt(t);
    const int alongMajor = int(t) * majorDirection_;
    const int alongMinor = int(offset) * minorDirection_;
    const int x = from_.x + (alongX_ ? alongMajor : alongMinor);
    const int y = from_.y + (alongX_ ? alongMinor : alongMajor);
    // The numerator of the offset less 2 major (offset + 1): below 0 until
    // the next step across.
    return {x, y, 2 * t * minor_ + tieStart_ - 2 * major_ * (offset + 1)};
}

LineRasterizer::Cursor LineRasterizer::cursorAt(const Surface& surface, int64_t t) const {
    const Position at = positionAt(t);
    return {at.error, surface.row(at.y) + at.x - surface.data()};
}

void LineRasterizer::draw(Surface& surface, Steps steps, uint32_t color) const {
    if (steps.empty()) return;
    const ptrdiff_t width = surface.width();
    const ptrdiff_t majorStride = alongX_ ? majorDirection_ : majorDirection_ * width;
    const ptrdiff_t minorStride = alongX_ ? minorDirection_ * width : minorDirection_;
    const uint64_t twoMinor = uint64_t(2 * minor_);
    const uint64_t twoMinorLessTwoMajor = uint64_t(2 * minor_ - 2 * major_);
    uint32_t* pixels = surface.data();
    // One step: the error after it is whichever of the two candidates is
    // below 0, which as unsigned numbers is the larger one. Written so, it
    // compiles without a branch (the direction follows no pattern) and the
    // error's chain of dependent instructions stays short.
    auto step = [&](Cursor& cursor) {
        pixels[cursor.at] = color;
        const uint64_t straight = uint64_t(cursor.error) + twoMinor;
        const uint64_t across = uint64_t(cursor.error) + twoMinorLessTwoMajor;
        cursor.at += majorStride + (int64_t(straight) >= 0 ? minorStride : 0);
        cursor.error = int64_t(std::max(straight, across));
    };
    // Two halves stepped side by side, so that the processor overlaps their chains.
    const int64_t half = (steps.end - steps.first) / 2;
    Cursor first = cursorAt(surface, steps.first);
    if ((steps.end - steps.first) % 2) step(first);
    if (half == 0) return;
    Cursor second = cursorAt(surface, steps.end - half);
    for (int64_t n = half; n > 0; --n) {
        step(first);
        step(second);
    }
}

}  // namespace velquin::gdi
