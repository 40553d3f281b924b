#include "ScaledWindow.h"

#include <algorithm>
#include <limits>

namespace velquin::x11 {

namespace {

// About a megabyte of picture, whatever the window's width: a whole
// repaint of 1920 x 1080 goes in eight strips.
constexpr size_t kStripPixels = size_t(1) << 18;
constexpr int kLeastStripRows = 16;

}  // namespace

ScaledWindow::ScaledWindow(::Display* connection, ::Window window, const XWindowAttributes& attributes, Size program,
                           Size windowSize, Presentation presentation)
    : connection_(connection),
      presentation_(presentation),
      scaling_(program, windowSize),
      shown_(program),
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

void ScaledWindow::takeAll(const gdi::Surface& screen) { shown_.takeAll(screen); }

bool ScaledWindow::present(const gdi::Surface& screen, const gdi::Surface::Changes& changes) {
    shown_.take(screen, changes);
    sent_.clear();
    shown_.coverTaken(scaling_, sent_);
    if (sent_.empty()) return false;
    if (presentation_ != Presentation::Image) {
        uint64_t pixels = 0;
        for (const Rect& area : sent_) pixels += uint64_t(area.width()) * uint64_t(area.height());
        const double budget = presentation_ == Presentation::Fills ? std::numeric_limits<double>::infinity()
                                                                   : WindowFills::imageCost(pixels, sent_.size());
        if (fillTaken(fills_, shown_, scaling_, budget)) {
            fills_.send();
            return true;
        }
        fills_.clear();
    }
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
    const int rows = strip_.size().height;
    for (int top = bounds.top; top < bounds.bottom; top += rows) {
        const Rect band{0, top, window.width, top + rows};
        inStrip_.clear();
        for (const Rect& area : areas) {
            const Rect part = intersect(area, intersect(band, bounds));
            if (!part.empty()) inStrip_.push_back(part);
        }
        if (inStrip_.empty()) continue;
        // The strip is drawn over for every band: the server must have read the last.
        strip_.waitUntilRead();
        for (const Rect& part : inStrip_) shown_.drawArea(part, scaling_, strip_.rows(), top);
        strip_.put(inStrip_, top);
    }
}

}  // namespace velquin::x11
