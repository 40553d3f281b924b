#include "ScaledWindow.h"

#include <algorithm>
#include <cassert>

namespace velquin::x11 {

namespace {

// A quarter of a megabyte of picture, whatever the window's width (at
// least 8 rows, 17 rows on a 4K window): a frame of the saver's lines fits
// in a strip or two, and a whole repaint of 1920 x 1080 (an intro's blit,
// an expose, the first picture), rare, goes in 32 strips. Each strip waits
// for the server to read the last, a round trip of some 20 us of our
// processor time on a virtual machine: 128 of them were a third of the
// start of a 4K window, while a larger strip would cost the process's peak
// (the program's screen and 8 MB at most) more than it saves.
constexpr size_t kStripPixels = size_t(1) << 16;
constexpr int kLeastStripRows = 8;

}  // namespace

ScaledWindow::ScaledWindow(::Display* connection, ::Window window, const XWindowAttributes& attributes, Size program,
                           Size windowSize, Presentation presentation)
    : presentation_(presentation),
      scaling_(program, windowSize),
      program_(gdi::PixelMemory<uint32_t>().allocateBlack(size_t(program.width) * size_t(program.height)),
               PixelsFree{size_t(program.width) * size_t(program.height)}),
      fills_(connection, window, attributes),
      strip_(connection, window, attributes) {
    makeStrip();
}

void ScaledWindow::makeStrip() {
    const Size window = scaling_.display();
    const int rows = std::max(kLeastStripRows, int(kStripPixels / size_t(window.width)));
    strip_.resize({window.width, std::min(rows, window.height)});
}

void ScaledWindow::resize(Size windowSize) {
    scaling_ = shared::ScreenScaling(scaling_.program(), windowSize);
    makeStrip();
}

void ScaledWindow::takeAll(const gdi::Surface& screen) {
    if (screen.data() == program_.get()) return;
    assert(screen.size() == scaling_.program());
    std::copy(screen.data(), screen.data() + program_.get_deleter().count, program_.get());
}

bool ScaledWindow::present(const gdi::Surface& screen, const gdi::Surface::Changes& changes) {
    if (changes.empty()) return false;
    // The lines of a screen here go first as fills, where they cost less
    // than an estimate of their image; the areas follow, from the pixels as
    // they are now, so that where something was drawn over a line after it,
    // the area that drawing marked puts the pixels right.
    if (screen.data() == program_.get() && !changes.lines.empty()) {
        const gdi::Surface::Changes lines{{}, changes.lines};
        if (sendAsFills(fills_, presentation_, screen, lines, scaling_,
                        estimatedImageCost(lines, scaling_, screen.bounds()))) {
            if (!changes.areas.empty()) presentCovering(screen, {changes.areas, {}});
            return true;
        }
    }
    return presentCovering(screen, changes);
}

bool ScaledWindow::presentCovering(const gdi::Surface& screen, const gdi::Surface::Changes& changes) {
    // The rectangles that cover the change record, nothing compared; a
    // screen drawn elsewhere is compared with the pixels here, and what
    // differs copied.
    covering_.update(screen, changes, programRows(), false);
    sent_.clear();
    for (const Rect& rectangle : covering_.rectangles()) {
        const Rect area = scaling_.toDisplay(rectangle);
        if (!area.empty()) sent_.push_back(area);
    }
    if (sent_.empty()) return false;
    if (sendAsFills(fills_, presentation_, screen, changes, scaling_, sent_)) return true;
    show(sent_);
    return true;
}

void ScaledWindow::showAll() {
    const Size window = scaling_.display();
    show({{0, 0, window.width, window.height}});
}

void ScaledWindow::show(const std::vector<Rect>& areas) {
    const Size window = scaling_.display();
    Rect bounds;
    for (const Rect& area : areas) bounds = unite(bounds, intersect(area, {0, 0, window.width, window.height}));
    // Only an area taller than the strip saves round trips that way.
    if (areas.size() == 1 && bounds.height() > strip_.size().height &&
        scaling_.area().height() > scaling_.program().height && strip_.sendsRuns()) {
        showRuns(bounds);
        return;
    }
    const int rows = strip_.size().height;
    for (int top = bounds.top; top < bounds.bottom; top += rows) {
        const Rect band = intersect(bounds, {0, top, window.width, top + rows});
        inStrip_.clear();
        for (const Rect& area : areas) {
            const Rect part = intersect(area, band);
            if (!part.empty()) inStrip_.push_back(part);
        }
        if (inStrip_.empty()) continue;
        // The strip is drawn over for every band: the server must have read the last.
        strip_.waitUntilRead();
        for (const Rect& part : inStrip_) scaling_.draw(programRows(), part, strip_.rows(), top);
        strip_.put(inStrip_, top);
    }
}

// Window rows that show the same pixels (one program row, or the bars'
// black) are a run: the strip holds its pixels once, and the server copies
// them to each row of the run.
void ScaledWindow::showRuns(const Rect& area) {
    const Rect shown = scaling_.area();
    const std::vector<int>& sourceRows = scaling_.sourceRows();
    const int capacity = strip_.size().height;
    runs_.clear();
    auto send = [&] {
        strip_.putRuns(runs_, area.left, area.right);
        runs_.clear();
    };
    for (int y = area.top; y < area.bottom;) {
        int end = y + 1;
        if (y < shown.top) {
            end = std::min(shown.top, area.bottom);
        } else if (y >= shown.bottom) {
            end = area.bottom;
        } else {
            const int last = std::min(shown.bottom, area.bottom);
            while (end < last && sourceRows[size_t(end - shown.top)] == sourceRows[size_t(y - shown.top)]) ++end;
        }
        if (runs_.empty()) strip_.waitUntilRead();
        const int row = int(runs_.size());
        scaling_.draw(programRows(), {area.left, y, area.right, y + 1}, strip_.rows(), y - row);
        runs_.push_back({row, y, end - y});
        if (int(runs_.size()) == capacity) send();
        y = end;
    }
    if (!runs_.empty()) send();
}

}  // namespace velquin::x11
