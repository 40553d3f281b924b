// The real screen in a window that another program made: a screen-saver
// daemon's, whose hacks draw into the window it hands them, or the root
// window. Plain Xlib: the window is the daemon's, so nothing here changes
// its stacking, takes the keyboard or the pointer, moves or hides the
// pointer, or reads input; the daemon wakes up and locks.
//
// The program's screen is scaled into the window with black bars, and
// scaled again when the window's size changes. The run ends (as on a
// shutdown signal) when the window goes away.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "display/shared/RealClock.h"
#include "display/shared/ScreenScaling.h"
#include "display/shared/ShutdownSignals.h"
#include "ScaledWindow.h"
#include "XConnection.h"
#include "display/Display.h"
#include "display/RealScreens.h"

namespace velquin::x11 {

class ForeignWindowDisplay : public velquin::Display {
public:
    // programScreen: the program's screen; none, the window's size when it opens.
    static std::unique_ptr<ForeignWindowDisplay> open(const ForeignWindow& target, std::optional<Size> programScreen,
                                                      std::string& error);
    ~ForeignWindowDisplay() override;
    ForeignWindowDisplay(const ForeignWindowDisplay&) = delete;
    ForeignWindowDisplay& operator=(const ForeignWindowDisplay&) = delete;

    Size screenSize() const override { return program_; }
    uint32_t* screenMemory() override { return picture_->programPixels(); }
    bool sendsScreenMemoryDuringPresent() const override { return true; }
    uint64_t now() override { return clock_.now(); }
    std::optional<InputEvent> pollInput() override;
    std::optional<InputEvent> waitForInput(std::optional<uint64_t> deadline) override;
    void present(gdi::Surface& screen) override;

    // The daemon's picture of the desktop, before the program has drawn.
    bool captureDesktop(gdi::Surface& screen, std::string& reason) override;

    ::Window window() const { return window_; }
    const shared::ScreenScaling& scaling() const { return picture_->scaling(); }

private:
    explicit ForeignWindowDisplay(Size program) : program_(program) {}
    bool start(const ForeignWindow& target, std::string& error);
    void readEvents();
    void showPending();
    void handle(const XEvent& event);
    bool lost() const { return x_->lost(); }
    bool gone() const { return x_->windowGone(); }

    shared::ShutdownSignals signals_;
    Size program_;
    shared::RealClock clock_;
    std::unique_ptr<XConnection> x_;
    ::Display* connection_ = nullptr;  // x_'s
    ::Window window_ = 0;
    bool root_ = false;
    XWindowAttributes attributes_{};
    // The program's screen and what the window shows of it.
    std::unique_ptr<ScaledWindow> picture_;
    bool presented_ = false;     // the window shows the program's screen
    bool goneAnnounced_ = false;  // the window was destroyed, and the run was told to end
    std::optional<Size> newSize_;  // of the window, seen in events not yet acted on
    // Sent by the next present, which an Exposed event brings about at once.
    std::vector<Rect> exposed_;
    bool showAllPending_ = false;
    bool exposeAnnounced_ = false;
};

}  // namespace velquin::x11
