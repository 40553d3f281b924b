#include "FrameRateOverlay.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "gdi/InkMask.h"
#include "gdi/Surface.h"
#include "text/Font.h"

namespace velquin {

namespace {

constexpr uint32_t kTextColor = 0xFFFFFF;
// The widest the figures get, so that the box keeps its size as they change.
constexpr std::string_view kWidestLine = "Load: 100.0%";

uint64_t clockNs(clockid_t clock) {
    timespec time = {};
    clock_gettime(clock, &time);
    return uint64_t(time.tv_sec) * 1000000000u + uint64_t(time.tv_nsec);
}

// The monitor whose lower-left corner the figures take: the leftmost, of
// two side by side the lower, so that they sit where the screen's corner is
// or nearest to it, and always where a monitor shows them.
Rect lowerLeftMonitor(const std::vector<Rect>& monitors) {
    Rect chosen;
    for (const Rect& monitor : monitors) {
        if (monitor.empty()) continue;
        if (chosen.empty() || monitor.left < chosen.left ||
            (monitor.left == chosen.left && monitor.bottom > chosen.bottom))
            chosen = monitor;
    }
    return chosen;
}

}  // namespace

FrameRateOverlay::FrameRateOverlay(std::unique_ptr<Display> shown)
    : shown_(std::move(shown)), lines_{"FPS: (accumulating...)", ""} {}

// Frames per second of the display's time, and the processor time the whole
// process spent in that real time; the clocks are read once a period only.
void FrameRateOverlay::count() {
    uint64_t now = shown_->now();
    if (!periodStart_) {
        monitor_ = lowerLeftMonitor(shown_->monitors());
        periodStart_ = now;
        realStartNs_ = clockNs(CLOCK_MONOTONIC);
        processorStartNs_ = clockNs(CLOCK_PROCESS_CPUTIME_ID);
    }
    ++framesSince_;
    if (now - *periodStart_ < kRefreshMs) return;
    uint64_t real = clockNs(CLOCK_MONOTONIC);
    uint64_t processor = clockNs(CLOCK_PROCESS_CPUTIME_ID);
    double seconds = double(now - *periodStart_) / 1000.0;
    double load = 0;
    if (real > realStartNs_) load = 100.0 * double(processor - processorStartNs_) / double(real - realStartNs_);
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %5.1f", double(framesSince_) / seconds);
    lines_[0] = text;
    std::snprintf(text, sizeof text, "Load: %.1f%%", std::min(load, 999.9));
    lines_[1] = text;
    framesSince_ = 0;
    // Asked again with the figures: monitors come and go rarely, and asking may cost a round trip.
    monitor_ = lowerLeftMonitor(shown_->monitors());
    periodStart_ = now;
    realStartNs_ = real;
    processorStartNs_ = processor;
}

// As the daemon's hacks space them: a line and a half apart, half a line from the edges.
int FrameRateOverlay::lineHeight() const { return font_->height() + font_->height() / 2; }
int FrameRateOverlay::margin() const { return font_->height() / 2; }

Rect FrameRateOverlay::box(const gdi::Surface& screen) const {
    int width = std::max(font_->textWidth(kWidestLine), font_->textWidth(lines_[0])) + 2 * margin();
    int height = 2 * lineHeight() + margin();
    const Rect monitor = monitor_.empty() ? screen.bounds() : intersect(monitor_, screen.bounds());
    return intersect(Rect{monitor.left, monitor.bottom - height, monitor.left + width, monitor.bottom}, monitor);
}

// The box is drawn once for every change of the figures and copied onto the
// screen at each present.
bool FrameRateOverlay::drawPicture(Size size) {
    if (picture_ && picture_->size() == size && pictureLines_[0] == lines_[0] && pictureLines_[1] == lines_[1])
        return false;
    picture_.emplace(size.width, size.height);  // black
    for (int line = 0; line < 2; ++line) {
        int x = margin();
        int top = margin() + line * lineHeight();
        for (char byte : lines_[line]) {
            const text::Glyph& glyph = font_->glyph(uint8_t(byte));
            const Point corner{x + glyph.left, top + glyph.top};
            const Rect ink = intersect({corner.x, corner.y, corner.x + glyph.width, corner.y + glyph.height},
                                       picture_->bounds());
            if (!ink.empty()) gdi::paintInk(*picture_, ink, corner, {glyph.width, glyph.height, glyph.ink}, kTextColor);
            x += glyph.advance;
        }
    }
    pictureLines_[0] = lines_[0];
    pictureLines_[1] = lines_[1];
    return true;
}

bool FrameRateOverlay::copyOnto(gdi::Surface& screen, const Rect& area) {
    bool drawn = drawPicture({area.width(), area.height()});
    for (int y = area.top; y < area.bottom; ++y)
        std::copy(picture_->row(y - area.top), picture_->row(y - area.top) + area.width(), screen.row(y) + area.left);
    return drawn;
}

void FrameRateOverlay::present(gdi::Surface& screen) {
    count();
    if (!font_) return shown_->present(screen);
    Rect area = box(screen);
    if (area.empty()) return shown_->present(screen);
    under_.clear();
    for (int y = area.top; y < area.bottom; ++y)
        under_.insert(under_.end(), screen.row(y) + area.left, screen.row(y) + area.right);
    // Copied at every present, so that the program's changes under the box,
    // which it marks itself, find the box there; marked when the box itself
    // changed, and then also where a wider box stood before, for the
    // program's pixels there, and when the program drew into it: a display
    // may send a line it knows the colour of without reading the screen.
    const bool drawnUnder = screen.changedInside(area);
    if (copyOnto(screen, area) || area != shownArea_) {
        screen.markChanged(area);
        if (!shownArea_.empty()) screen.markChanged(shownArea_);
        shownArea_ = area;
    } else if (drawnUnder) {
        // Where the program's lines cross the box, the box's pixels go after them.
        screen.markLinesWithin(area);
    }
    shown_->present(screen);
    const uint32_t* saved = under_.data();
    for (int y = area.top; y < area.bottom; ++y, saved += area.width())
        std::copy(saved, saved + area.width(), screen.row(y) + area.left);
}

void FrameRateOverlay::drawOnto(gdi::Surface& screen) {
    if (!font_) return;
    Rect area = box(screen);
    if (!area.empty()) copyOnto(screen, area);
}

}  // namespace velquin
