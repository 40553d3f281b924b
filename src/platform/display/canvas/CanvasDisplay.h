// The screen of the web page: the program's screen in the page's canvas, on
// WebAssembly. The canvas keeps the program's size and the browser scales it
// up by a whole factor (the dense-monitor rule of the other screens, from the
// page's size and devicePixelRatio), pixel by pixel without blur, laid out
// anew when the page changes its size or density during a run. A present
// copies only the rectangles whose pixels changed. Input comes from the
// page's events; a wait gives the browser its turn (Asyncify), until an
// event comes or the deadline passes, so that the program's own modal loops
// run as they are. The page's pagehide ends the run as a signal would.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Display.h"
#include "display/RealScreens.h"
#include "display/shared/ScreenScaling.h"
#include "display/shared/ShownScreen.h"

namespace velquin::canvas {

class CanvasDisplay : public velquin::Display {
public:
    static std::unique_ptr<CanvasDisplay> open(const WindowDisplayOptions& options, std::string& error);
    ~CanvasDisplay() override;
    CanvasDisplay(const CanvasDisplay&) = delete;
    CanvasDisplay& operator=(const CanvasDisplay&) = delete;

    Size screenSize() const override { return scaling_.program(); }
    uint64_t now() override;
    std::optional<InputEvent> pollInput() override;
    std::optional<InputEvent> waitForInput(std::optional<uint64_t> deadline) override;
    void present(gdi::Surface& screen) override;
    void showPointer(bool visible) override;
    void captureInput(bool capture) override;
    void beep() override;

    // The page's desktop as the canvas shows it before the run.
    bool captureDesktop(gdi::Surface& screen, std::string& reason) override;

private:
    explicit CanvasDisplay(Size program);
    // Sends the picture's rectangles to the canvas.
    void send(const std::vector<Rect>& areas);

    double start_ = 0;
    shared::ScreenScaling scaling_;
    shared::ShownScreen shown_;
    // The program's pixels as shown (0x00RRGGBB), and as the canvas takes them (R, G, B, A bytes).
    std::vector<uint32_t> picture_;
    std::vector<uint32_t> canvasPixels_;
    bool presented_ = false;
    // A key's characters, which follow its KeyDown.
    std::deque<InputEvent> typed_;
};

// The program's screen for the page as it is now: its size in device
// pixels divided by the density factor of its devicePixelRatio.
Size pageScreen();
// Shows the screen whole in the page's canvas, made the screen's size.
void showWhole(const gdi::Surface& screen);

}  // namespace velquin::canvas
