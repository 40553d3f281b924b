/*
 * Keeps a copy of the program's screen as last shown and paints scaled parts of it into a picture
 * of the display. An update first brings the copy up to date and then draws from it. The picture
 * has to match the copy beforehand, since pixels found equal are not drawn again.
 */
#include "ShownScreen.h"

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

void ShownScreen::update(const gdi::Surface& screen, const gdi::Surface::Changes& changes, const ScreenScaling& scaling,
                         PixelRows picture, std::vector<Rect>& sent) {
    difference_.update(screen, changes, {pixels_.data(), size_t(program_.width)}, false);
    for (const ScreenDifference::Run& run : difference_.runs())
        drawScaled({run.left, run.y, run.right, run.y + 1}, scaling, picture);
    // Appended to sent, which is not cleared here, so areas of earlier calls stay in it.
    for (const Rect& rectangle : difference_.rectangles()) {
        const Rect area = scaling.toDisplay(rectangle);
        if (!area.empty()) sent.push_back(area);
    }
}

// Paints only the scaling's area; the bars around it are left as they are.
void ShownScreen::drawAll(const ScreenScaling& scaling, PixelRows picture) const {
    for (int y = 0; y < program_.height; ++y) drawScaled({0, y, program_.width, y + 1}, scaling, picture);
}

void ShownScreen::drawScaled(const Rect& programArea, const ScreenScaling& scaling, PixelRows picture) const {
    // One program row at a time: the display rows that show it are copies of the first.
    assert(programArea.height() == 1);
    Rect area = scaling.toDisplay(programArea);
    // When the screen is shrunk, a program row may have no display row of its own; writing at
    // area.top would then overwrite another's.
    if (area.empty()) return;
    const int* column = scaling.sourceColumns().data() + (area.left - scaling.area().left);
    const uint32_t* source = row(programArea.top);
    const size_t count = size_t(area.width());
    uint32_t* first = picture.row(area.top) + area.left;
    for (size_t x = 0; x < count; ++x) first[x] = source[column[x]];
    for (int y = area.top + 1; y < area.bottom; ++y) std::memcpy(picture.row(y) + area.left, first, count * 4);
}

}  // namespace velquin::shared
