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
#include "display/shared/DisplayNames.h"

namespace velquin::x11 {

// The program's screen in a daemon's window of this size: the window divided
// by a whole factor, so that the picture fills it sharp and unsqueezed, with
// 480 to 720 rows where a factor gives them (1920 x 1080: 960 x 540; 2560 x
// 1440 and 3840 x 2160: 1280 x 720), else the fewest rows above that; a
// window of 720 rows or fewer (the settings program's preview) keeps its own size.
Size daemonWindowScreen(Size window);

class ForeignWindowDisplay : public velquin::Display {
public:
    // programScreen: the program's screen; none, the window's own size with
    // nativeScreen, else daemonWindowScreen of it, when it opens.
    static std::unique_ptr<ForeignWindowDisplay> open(const ForeignWindow& target, std::optional<Size> programScreen,
                                                      bool nativeScreen, std::string& error);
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
    std::string displayName() const override { return shared::x11DisplayName(XDisplayString(connection_)); }

    ::Window window() const { return window_; }
    const shared::ScreenScaling& scaling() const { return picture_->scaling(); }

private:
    ForeignWindowDisplay(Size program, bool native) : program_(program), native_(native) {}
    bool start(const ForeignWindow& target, std::string& error);
    // Whether the signals' pipe has something to read.
    bool readEvents();
    void showPending();
    void handle(const XEvent& event);
    bool lost() const { return x_->lost(); }
    bool gone() const { return x_->windowGone(); }

    shared::ShutdownSignals signals_;
    Size program_;
    bool native_;
    shared::RealClock clock_;
    std::unique_ptr<XConnection> x_;
    ::Display* connection_ = nullptr;  // x_'s
    ::Window window_ = 0;
    bool root_ = false;
    XWindowAttributes attributes_{};
    // The program's screen and what the window shows of it.
    std::unique_ptr<ScaledWindow> picture_;
    bool presented_ = false;       // the window shows the program's screen
    bool goneAnnounced_ = false;   // the window was destroyed, and the run was told to end
    std::optional<Size> newSize_;  // of the window, seen in events not yet acted on
    // Sent by the next present, which an Exposed event brings about at once.
    std::vector<Rect> exposed_;
    bool showAllPending_ = false;
    bool exposeAnnounced_ = false;
};

}  // namespace velquin::x11
