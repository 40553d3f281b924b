// The real screen in a window of the program's own, on plain Xlib: one
// borderless window over the whole desktop (or one monitor) that no window
// manager touches, or an ordinary window of the desktop (configure mode).
// The pixels go to it through a ScaledWindow, the keys through the keyboard
// both real screens share (ServerKeyboard).
//
// The window is made unmapped and appears at the first present, so that the
// desktop can still be read before it covers it. Over everything, it holds
// the keyboard and the pointer while the platform asks for them (a
// full-screen window is up), from the moment it is on screen; it answers
// to no other program: it offers no window-manager protocols, a client
// message changes nothing, and an unmap by another client is undone at once.
// When another client destroys the window, the run is told so (WindowLost)
// instead of Xlib ending the process. When the X screen changes its size, a
// window over the whole desktop follows it: the program's screen keeps its
// size and is scaled into the new one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <X11/Xlib.h>

#include "InputGrabs.h"
#include "MonitorRects.h"
#include "ScaledWindow.h"
#include "ScreenFollower.h"
#include "ServerKeyboard.h"
#include "XConnection.h"
#include "display/Display.h"
#include "display/RealScreens.h"
#include "display/shared/InputQueue.h"
#include "display/shared/RealClock.h"
#include "display/shared/ScreenScaling.h"
#include "display/shared/ShutdownSignals.h"
#include "display/shared/DisplayNames.h"

namespace velquin::x11 {

// What the window is among the desktop's windows.
enum class WindowRole {
    OverEverything,  // above all others, unmanaged, the input its own while the platform asks
    Ordinary,        // one among the others, decorated and moved by the window manager
};

class OwnWindowDisplay : public velquin::Display {
public:
    static std::unique_ptr<OwnWindowDisplay> open(const WindowDisplayOptions& options, std::string& error);
    ~OwnWindowDisplay() override;
    OwnWindowDisplay(const OwnWindowDisplay&) = delete;
    OwnWindowDisplay& operator=(const OwnWindowDisplay&) = delete;

    Size screenSize() const override { return scaling().program(); }
    uint32_t* screenMemory() override { return picture_->programPixels(); }
    bool sendsScreenMemoryDuringPresent() const override { return true; }
    uint64_t now() override { return clock_.now(); }
    std::optional<InputEvent> pollInput() override;
    std::optional<InputEvent> waitForInput(std::optional<uint64_t> deadline) override;
    void present(gdi::Surface& screen) override;
    void movePointer(int x, int y) override;
    void showPointer(bool visible) override;
    void captureInput(bool capture) override;
    std::vector<Rect> monitors() const override {
        return overEverything() ? monitorRects(connection_, bounds_, scaling()) : Display::monitors();
    }
    void beep() override;

    bool captureDesktop(gdi::Surface& screen, std::string& reason) override;
    std::string displayName() const override { return shared::x11DisplayName(XDisplayString(connection_)); }

    // Where the window lies on the X screen, and how the program's screen sits in it.
    Rect bounds() const { return bounds_; }
    const shared::ScreenScaling& scaling() const { return picture_->scaling(); }
    bool shown() const { return shown_; }
    bool holdsInput() const { return grabs_ && grabs_->held(); }

private:
    OwnWindowDisplay() = default;
    bool start(const WindowDisplayOptions& options, std::string& error);
    bool chooseBounds(const WindowDisplayOptions& options, std::string& error);
    void makeWindow(const WindowDisplayOptions& options);
    void firstShow(const gdi::Surface& screen, const gdi::Surface::Changes& changes);
    // Maps the window and shows on it the desktop's copy, or else the whole picture.
    void show();
    // Maps the window and waits for it to show, for the connection to die, or
    // for a window manager that never maps it; false when the connection died.
    bool mapWindow();
    void closeWindow();
    void exposed();
    // Reads what the server sent, without waiting; false when nothing had come.
    bool readEvents();
    void handle(const XEvent& event);
    void followScreen(const Rect& area);
    void pointerAt(int windowX, int windowY);
    bool lost() const { return x_->lost(); }
    bool gone() const { return x_->windowGone(); }

    bool overEverything() const { return role_ == WindowRole::OverEverything; }

    shared::ShutdownSignals signals_;
    WindowRole role_ = WindowRole::OverEverything;
    Rect bounds_;
    shared::RealClock clock_;
    std::unique_ptr<XConnection> x_;
    ::Display* connection_ = nullptr;  // x_'s
    ::Window window_ = 0;
    Cursor hiddenCursor_ = 0;
    Atom wmProtocols_ = 0;
    Atom wmDeleteWindow_ = 0;
    bool shown_ = false;
    bool repaintAll_ = false;
    // Another client destroyed the window (x_ knows); from then on nothing is sent for it.
    bool goneAnnounced_ = false;
    bool wantsInput_ = false;
    Point pointer_;      // where the program last heard the pointer is
    Point userPointer_;  // where the user left it, given back at the end
    shared::InputQueue pending_;
    std::unique_ptr<ServerKeyboard> keyboard_;
    // Over everything only.
    std::unique_ptr<InputGrabs> grabs_;
    std::unique_ptr<ScreenFollower> follower_;
    // How long a window manager may take to map the window before the run goes on without it.
    static constexpr uint64_t kMapWait = 2000;
    // The program's screen, and what the window shows of it.
    std::unique_ptr<ScaledWindow> picture_;
    // The desktop as it was captured into the program's screen, on the
    // server, until the window first shows it: unscaled, the window then
    // needs none of the screen's pixels sent, only what was drawn since.
    Pixmap desktopCopy_ = 0;
};

}  // namespace velquin::x11
