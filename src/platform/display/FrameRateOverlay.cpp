#include "FrameRateOverlay.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "gdi/Surface.h"
#include "text/Font.h"

namespace velquin {

namespace {

constexpr uint32_t kBoxColor = 0x000000;
constexpr uint32_t kTextColor = 0xFFFFFF;
// The widest the figures get, so that the box keeps its size as they change.
constexpr std::string_view kWidestLine = "Load: 100.0%";

uint64_t clockNs(clockid_t clock) {
    timespec time = {};
    clock_gettime(clock, &time);
    return uint64_t(time.tv_sec) * 1000000000u + uint64_t(time.tv_nsec);
}

}  // namespace

FrameRateOverlay::FrameRateOverlay(std::unique_ptr<Display> shown)
    : shown_(std::move(shown)), lines_{"FPS: (accumulating...)", ""} {}

// Frames per second of the display's time, and the processor time the whole
// process spent in that real time.
void FrameRateOverlay::count() {
    uint64_t now = shown_->now();
    uint64_t real = clockNs(CLOCK_MONOTONIC);
    uint64_t processor = clockNs(CLOCK_PROCESS_CPUTIME_ID);
    if (!periodStart_) {
        periodStart_ = now;
        realStartNs_ = real;
        processorStartNs_ = processor;
    }
    ++framesSince_;
    if (now - *periodStart_ < kRefreshMs) return;
    double seconds = double(now - *periodStart_) / 1000.0;
    double load = 0;
    if (real > realStartNs_) load = 100.0 * double(processor - processorStartNs_) / double(real - realStartNs_);
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %5.1f", double(framesSince_) / seconds);
    lines_[0] = text;
    std::snprintf(text, sizeof text, "Load: %.1f%%", std::min(load, 999.9));
    lines_[1] = text;
    framesSince_ = 0;
    periodStart_ = now;
    realStartNs_ = real;
    processorStartNs_ = processor;
}

Rect FrameRateOverlay::box(const gdi::Surface& screen) const {
    int lineHeight = font_->height() + font_->height() / 2;
    int margin = font_->height() / 2;
    int width = std::max(font_->textWidth(kWidestLine), font_->textWidth(lines_[0])) + 2 * margin;
    int height = 2 * lineHeight + margin;
    return intersect(Rect{0, screen.height() - height, width, screen.height()}, screen.bounds());
}

void FrameRateOverlay::drawBox(gdi::Surface& screen, const Rect& area) const {
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(screen.row(y) + area.left, screen.row(y) + area.right, kBoxColor);
    int lineHeight = font_->height() + font_->height() / 2;
    int margin = font_->height() / 2;
    for (int line = 0; line < 2; ++line) {
        int x = area.left + margin;
        int top = area.top + margin + line * lineHeight;
        for (char byte : lines_[line]) {
            const text::Glyph& glyph = font_->glyph(uint8_t(byte));
            for (int row = 0; row < glyph.height; ++row) {
                int y = top + glyph.top + row;
                if (y < area.top || y >= area.bottom) continue;
                for (int column = 0; column < glyph.width; ++column) {
                    int px = x + glyph.left + column;
                    if (px < area.left || px >= area.right) continue;
                    if (glyph.ink[size_t(row * glyph.width + column)]) screen.at(px, y) = kTextColor;
                }
            }
            x += glyph.advance;
        }
    }
}

void FrameRateOverlay::present(gdi::Surface& screen) {
    count();
    if (!font_) return shown_->present(screen);
    Rect area = box(screen);
    if (area.empty()) return shown_->present(screen);
    under_.clear();
    for (int y = area.top; y < area.bottom; ++y)
        under_.insert(under_.end(), screen.row(y) + area.left, screen.row(y) + area.right);
    drawBox(screen, area);
    // Marked on every present: the display compares with what it showed and
    // sends only what differs, the program's changes under the box included,
    // and where a wider box stood before, the program's pixels again.
    screen.markChanged(area);
    if (!shownArea_.empty()) screen.markChanged(shownArea_);
    shownArea_ = area;
    shown_->present(screen);
    const uint32_t* saved = under_.data();
    for (int y = area.top; y < area.bottom; ++y, saved += area.width())
        std::copy(saved, saved + area.width(), screen.row(y) + area.left);
}

void FrameRateOverlay::drawOnto(gdi::Surface& screen) const {
    if (!font_) return;
    Rect area = box(screen);
    if (!area.empty()) drawBox(screen, area);
}

}  // namespace velquin
