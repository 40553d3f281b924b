/*
 * Maps pixels between the program's screen and the area of the display that shows it. The
 * constructors settle that area and then build two pairs of tables: display to program, indexed
 * from the area's corner, and program to display, holding absolute display positions. Conversions
 * and drawing afterwards only look positions up, without dividing. The two directions are a
 * matching floor and ceiling, so both pairs have to be built from the same sizes.
 */
#include "ScreenScaling.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace velquin::shared {

namespace {

// Display pixel i of a span of `shown` pixels shows program pixel
// floor(i * count / shown); the first one that shows pixel p is
// ceil(p * shown / count).
int firstShowing(int programPixel, int count, int shown) {
    // Adding count - 1 rounds the division up: with 4 program pixels on 10, pixel 1 starts at (10
    // + 3) / 4 = 3. The product is taken in 64 bits because it can outgrow an int.
    return int((int64_t(programPixel) * shown + count - 1) / count);
}

std::vector<int> sourceMap(int count, int shown) {
    std::vector<int> map(static_cast<size_t>(shown));
    for (int i = 0; i < shown; ++i) map[size_t(i)] = int(int64_t(i) * count / shown);
    return map;
}

// The extra entry at count is the end of the last pixel, so pixel p covers map[p] up to map[p +
// 1]. When the screen is shrunk, neighbouring entries can be equal: that pixel is not shown.
std::vector<int> firstShowingMap(int offset, int count, int shown) {
    std::vector<int> map(static_cast<size_t>(count) + 1);
    for (int p = 0; p <= count; ++p) map[size_t(p)] = offset + firstShowing(p, count, shown);
    return map;
}

}  // namespace

namespace {

// The largest area of the program's aspect that fits the display, centred.
Rect fittedArea(Size program, Size display) {
    // The factor is min(display.width / program.width, display.height / program.height),
    // compared by cross-multiplying so that no rounding picks the wrong side.
    Size shown;
    // For 640x480 on 1920x1080, 921600 is more than 691200, so the height limits: the picture is
    // 1440x1080 with bars of 240 at the sides.
    if (int64_t(display.width) * program.height <= int64_t(display.height) * program.width) {
        shown = {display.width, int(int64_t(program.height) * display.width / program.width)};
    } else {
        shown = {int(int64_t(program.width) * display.height / program.height), display.height};
    }
    // A very flat or narrow program screen can round down to 0 here, and the area must not be
    // empty.
    shown.width = std::max(shown.width, 1);
    shown.height = std::max(shown.height, 1);
    int left = (display.width - shown.width) / 2;
    int top = (display.height - shown.height) / 2;
    return {left, top, left + shown.width, top + shown.height};
}

}  // namespace

// Sizes that are not positive skip fittedArea(), which could divide by zero, and reach the asserts
// below.
ScreenScaling::ScreenScaling(Size program, Size display)
    : ScreenScaling(program, display,
                    program.width > 0 && program.height > 0 && display.width > 0 && display.height > 0
                        ? fittedArea(program, display)
                        : Rect{}) {}

ScreenScaling::ScreenScaling(Size program, Size display, const Rect& area)
    : program_(program), display_(display), area_(area) {
    assert(program.width > 0 && program.height > 0 && display.width > 0 && display.height > 0);
    assert(!area.empty() && intersect(area, {0, 0, display.width, display.height}) == area);
    sourceColumns_ = sourceMap(program.width, area.width());
    sourceRows_ = sourceMap(program.height, area.height());
    firstColumns_ = firstShowingMap(area.left, program.width, area.width());
    firstRows_ = firstShowingMap(area.top, program.height, area.height());
}

Rect ScreenScaling::wholeFactorArea(Size program, Size display) {
    if (program.width <= 0 || program.height <= 0) return {};
    // For 640x480 on 1920x1080 this is min(3, 2) = 2, giving 1280x960 at 320, 60.
    const int factor = std::min(display.width / program.width, display.height / program.height);
    if (factor < 1) return {};
    const Size shown{program.width * factor, program.height * factor};
    const int left = (display.width - shown.width) / 2;
    const int top = (display.height - shown.height) / 2;
    return {left, top, left + shown.width, top + shown.height};
}

Point ScreenScaling::toProgram(Point displayPixel) const {
    int x = std::clamp(displayPixel.x - area_.left, 0, area_.width() - 1);
    int y = std::clamp(displayPixel.y - area_.top, 0, area_.height() - 1);
    return {sourceColumns_[size_t(x)], sourceRows_[size_t(y)]};
}

Point ScreenScaling::toDisplay(Point programPixel) const {
    int x = std::clamp(programPixel.x, 0, program_.width - 1);
    int y = std::clamp(programPixel.y, 0, program_.height - 1);
    return {firstColumns_[size_t(x)], firstRows_[size_t(y)]};
}

// The right and bottom edges are exclusive and may equal the program's size, which the tables'
// extra entry serves.
Rect ScreenScaling::toDisplay(const Rect& programArea) const {
    Rect r = intersect(programArea, {0, 0, program_.width, program_.height});
    if (r.empty()) return {};
    return {firstColumns_[size_t(r.left)], firstRows_[size_t(r.top)], firstColumns_[size_t(r.right)],
            firstRows_[size_t(r.bottom)]};
}

void ScreenScaling::draw(PixelRows program, const Rect& area, PixelRows picture, int pictureTop) const {
    const Rect shown = intersect(area, area_);
    const bool sameWidth = area_.width() == program_.width;
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* to = picture.row(y - pictureTop);
        if (y < shown.top || y >= shown.bottom) {
            std::fill(to + area.left, to + area.right, 0u);
            continue;
        }
        // A program row shown on several display rows is drawn once, then
        // copied: a whole repaint of a 4K window from a screen half its
        // size costs half the column lookups.
        const size_t row = size_t(y - area_.top);
        // The row above can be copied only if this call drew it and it is not a bar; the second
        // test also keeps row - 1 from going below 0.
        if (y > area.top && y - 1 >= shown.top && sourceRows_[row - 1] == sourceRows_[row]) {
            const uint32_t* above = picture.row(y - 1 - pictureTop);
            std::copy(above + area.left, above + area.right, to + area.left);
            continue;
        }
        std::fill(to + area.left, to + shown.left, 0u);
        const uint32_t* source = program.row(sourceRows_[row]);
        if (sameWidth) {
            std::copy(source + (shown.left - area_.left), source + (shown.right - area_.left), to + shown.left);
        } else {
            // The table counts from the area's left edge, the picture from the display's.
            const int* column = sourceColumns_.data() + (shown.left - area_.left);
            for (int x = shown.left; x < shown.right; ++x) to[x] = source[*column++];
        }
        std::fill(to + shown.right, to + area.right, 0u);
    }
}

}  // namespace velquin::shared
