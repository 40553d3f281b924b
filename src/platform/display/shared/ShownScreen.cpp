#include "ShownScreen.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "gdi/Surface.h"

namespace velquin::shared {

ShownScreen::ShownScreen(Size program)
    : program_(program), pixels_(size_t(program.width) * size_t(program.height), 0) {}

void ShownScreen::takeAll(const gdi::Surface& screen) {
    assert(screen.width() == program_.width && screen.height() == program_.height);
    for (int y = 0; y < program_.height; ++y) std::memcpy(row(y), screen.row(y), size_t(program_.width) * 4);
}

void ShownScreen::update(const gdi::Surface& screen, const gdi::Surface::Changes& changes,
                         const ScreenScaling& scaling, PixelRows picture, std::vector<Rect>& sent) {
    take(screen, changes);
    drawTaken(scaling, picture, sent);
}

void ShownScreen::take(const gdi::Surface& screen, const gdi::Surface::Changes& changes) {
    difference_.update(screen, changes, {pixels_.data(), size_t(program_.width)}, false);
}

void ShownScreen::drawTaken(const ScreenScaling& scaling, PixelRows picture, std::vector<Rect>& sent) const {
    for (const ScreenDifference::Run& run : difference_.runs())
        drawScaled({run.left, run.y, run.right, run.y + 1}, scaling, picture);
    coverTaken(scaling, sent);
}

void ShownScreen::coverTaken(const ScreenScaling& scaling, std::vector<Rect>& sent) const {
    for (const Rect& rectangle : difference_.rectangles()) {
        const Rect area = scaling.toDisplay(rectangle);
        if (!area.empty()) sent.push_back(area);
    }
}

void ShownScreen::drawAll(const ScreenScaling& scaling, PixelRows picture) const {
    for (int y = 0; y < program_.height; ++y) drawScaled({0, y, program_.width, y + 1}, scaling, picture);
}

void ShownScreen::drawArea(const Rect& area, const ScreenScaling& scaling, PixelRows picture, int pictureTop) const {
    const Rect shows = scaling.area();
    const int* columns = scaling.sourceColumns().data();
    const int* rows = scaling.sourceRows().data();
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* to = picture.row(y - pictureTop);
        if (y < shows.top || y >= shows.bottom) {
            std::fill(to + area.left, to + area.right, 0u);
            continue;
        }
        const uint32_t* source = row(rows[y - shows.top]);
        for (int x = area.left; x < area.right; ++x)
            to[x] = x < shows.left || x >= shows.right ? 0u : source[columns[x - shows.left]];
    }
}

void ShownScreen::drawScaled(const Rect& programArea, const ScreenScaling& scaling, PixelRows picture) const {
    // One program row at a time: the display rows that show it are copies of the first.
    assert(programArea.height() == 1);
    Rect area = scaling.toDisplay(programArea);
    if (area.empty()) return;
    const int* column = scaling.sourceColumns().data() + (area.left - scaling.area().left);
    const uint32_t* source = row(programArea.top);
    const size_t count = size_t(area.width());
    uint32_t* first = picture.row(area.top) + area.left;
    for (size_t x = 0; x < count; ++x) first[x] = source[column[x]];
    for (int y = area.top + 1; y < area.bottom; ++y) std::memcpy(picture.row(y) + area.left, first, count * 4);
}

}  // namespace velquin::shared
