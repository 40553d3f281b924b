// The frame rate and the processor load in the lower-left corner of a
// monitor, as the hacks of the XScreenSaver daemon show them with -fps: a
// display that wraps another and draws the figures onto the screen only for
// the time of each present. The pixels under them are put back at once, so
// that the program never reads them back nor draws over them (its XOR lines
// and the intro's copies of the screen see only its own picture).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Display.h"
#include "base/Geometry.h"
#include "gdi/Surface.h"

namespace velquin::text {
class Font;
}

namespace velquin {

class FrameRateOverlay final : public Display {
public:
    explicit FrameRateOverlay(std::unique_ptr<Display> shown);

    // The display that shows the screen, for what only it can do (a capture of the desktop).
    Display& shown() { return *shown_; }
    // The figures' font; without one (none could be found) nothing is drawn.
    void useFont(const text::Font* font) { font_ = font; }
    // Draws the figures as they were last shown, for a picture of the screen as the person saw it.
    void drawOnto(gdi::Surface& screen);

    Size screenSize() const override { return shown_->screenSize(); }
    // The shown display's memory where it has sent the figures' pixels by
    // the time they are taken away again; else the program's screen keeps
    // memory of its own.
    uint32_t* screenMemory() override {
        return shown_->sendsScreenMemoryDuringPresent() ? shown_->screenMemory() : nullptr;
    }
    bool sendsScreenMemoryDuringPresent() const override { return shown_->sendsScreenMemoryDuringPresent(); }
    std::vector<Rect> monitors() const override { return shown_->monitors(); }
    uint64_t now() override { return shown_->now(); }
    std::optional<InputEvent> pollInput() override { return shown_->pollInput(); }
    std::optional<InputEvent> waitForInput(std::optional<uint64_t> deadline) override {
        return shown_->waitForInput(deadline);
    }
    bool inputCanArrive() const override { return shown_->inputCanArrive(); }
    void present(gdi::Surface& screen) override;
    void movePointer(int x, int y) override { shown_->movePointer(x, y); }
    void showPointer(bool visible) override { shown_->showPointer(visible); }
    void captureInput(bool capture) override { shown_->captureInput(capture); }
    void dialogOverCapture(bool open) override { shown_->dialogOverCapture(open); }
    void beep() override { shown_->beep(); }
    bool captureDesktop(gdi::Surface& screen, std::string& reason) override {
        return shown_->captureDesktop(screen, reason);
    }
    bool offersDesktopPicture() const override { return shown_->offersDesktopPicture(); }
    std::string displayName() const override { return shown_->displayName(); }

private:
    // The figures change once a second, as the daemon's hacks change theirs.
    static constexpr uint64_t kRefreshMs = 1000;

    void count();
    int lineHeight() const;
    int margin() const;
    Rect box(const gdi::Surface& screen) const;
    // Draws the box anew when the figures or its size changed; true then.
    bool drawPicture(Size size);
    // Callers pass a box inside the screen; true when the box was drawn anew.
    bool copyOnto(gdi::Surface& screen, const Rect& area);

    std::unique_ptr<Display> shown_;
    const text::Font* font_ = nullptr;
    std::string lines_[2];
    uint64_t framesSince_ = 0;
    std::optional<uint64_t> periodStart_;  // display time
    uint64_t realStartNs_ = 0;
    uint64_t processorStartNs_ = 0;
    Rect monitor_;                         // the one whose lower-left corner holds the box; empty: the screen's
    std::optional<gdi::Surface> picture_;  // the box with the figures, as last drawn
    std::string pictureLines_[2];
    std::vector<uint32_t> under_;
    Rect shownArea_;
};

}  // namespace velquin
