// The real screen: one borderless window over the whole desktop (or one
// monitor), made and fed input through SDL, with X11 underneath for what SDL
// leaves out: override-redirect stacking, the root window's picture, grabs,
// noticing that the server has gone, and the pixels, which go to the window
// as a WindowImage.
//
// The window is made hidden and appears at the first present, so that the
// desktop can still be read before it covers it. It holds the keyboard and
// the pointer while the platform asks for them (a full-screen window is up),
// from the moment it is on screen. When another client destroys the window,
// the run is told so (WindowLost) instead of Xlib ending the process. When
// the X screen changes its size, a window over the whole desktop follows it:
// the program's screen keeps its size and is scaled into the new one.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "display/shared/ScreenScaling.h"
#include "display/shared/ShutdownSignals.h"
#include "ScaledWindow.h"
#include "display/Display.h"
#include "display/WindowDisplay.h"

namespace velquin::x11 {

class OwnWindowDisplay : public velquin::Display {
public:
    static std::unique_ptr<OwnWindowDisplay> open(const WindowDisplayOptions& options, std::string& error);
    ~OwnWindowDisplay() override;
    OwnWindowDisplay(const OwnWindowDisplay&) = delete;
    OwnWindowDisplay& operator=(const OwnWindowDisplay&) = delete;

    Size screenSize() const override { return scaling_.program(); }
    uint32_t* screenMemory() override;
    bool sendsScreenMemoryDuringPresent() const override { return true; }
    uint64_t now() override;
    std::optional<InputEvent> pollInput() override;
    std::optional<InputEvent> waitForInput(std::optional<uint64_t> deadline) override;
    void present(gdi::Surface& screen) override;
    void movePointer(int x, int y) override;
    void showPointer(bool visible) override;
    void captureInput(bool capture) override;
    void beep() override;

    bool captureDesktop(gdi::Surface& screen, std::string& reason);

    // Where the window lies on the X screen, and how the program's screen sits in it.
    Rect bounds() const { return bounds_; }
    const shared::ScreenScaling& scaling() const { return scaling_; }
    bool shown() const { return shown_; }
    bool holdsInput() const { return keyboardGrabbed_ && pointerGrabbed_; }

private:
    OwnWindowDisplay() = default;
    bool start(const WindowDisplayOptions& options, std::string& error);
    bool chooseBounds(const WindowDisplayOptions& options, std::string& error);
    SDL_Window* makeWindow(const WindowDisplayOptions& options);
    void show();
    // Maps the window and waits for it to show, or for the connection to die; false when it died.
    bool mapWindow();
    // An event for the window put in front of Xlib's queue, for SDL's waits.
    void putBack(int type);
    void grab();
    void regrab();
    void releaseGrabs();
    void closeWindow();
    void upload(const gdi::Surface& screen, const gdi::Surface::Changes& changes, bool everything);
    void putAll();
    void exposed();
    bool anythingToRead();
    void translate(const SDL_Event& event);
    void noticeScreenChange(const XEvent& event);
    void followScreen();
    // The rectangle the window is to cover now: the root window's, or the followed CRTC's.
    std::optional<Rect> coveredArea();
    void pointerAt(int windowX, int windowY);
    void queue(InputEvent::Kind kind);
    static void onConnectionLost(::Display*, void* self);
    static int onError(::Display*, XErrorEvent* error);
    bool takesError(const XErrorEvent& error);
    void giveErrorsBack();
    static InputEvent lostEvent();

    shared::ShutdownSignals signals_;
    Rect bounds_;
    shared::ScreenScaling scaling_{{1, 1}, {1, 1}};
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    ::Display* connection_ = nullptr;
    ::Window xWindow_ = 0;
    bool shown_ = false;
    // An ordinary window of the desktop (OrdinaryWindow.h), not one over everything.
    bool ordinary_ = false;
    bool repaintAll_ = false;
    bool lost_ = false;
    // Another client destroyed the window; from then on nothing is sent for it.
    bool gone_ = false;
    bool goneAnnounced_ = false;
    bool receivesErrors_ = false;
    // Over the whole desktop, or over one monitor: the window follows the screen's size, or that monitor's CRTC.
    bool followsScreen_ = false;
    RRCrtc followedCrtc_ = 0;
    bool screenChanged_ = false;
    int randrEventBase_ = -1;
    bool wantsInput_ = false;
    bool keyboardGrabbed_ = false;
    bool pointerGrabbed_ = false;
    Point pointer_;           // where the program last heard the pointer is
    SDL_Point userPointer_{};  // where the user left it, given back at the end
    std::deque<InputEvent> pending_;
    // When SDL last read the server's events, in now()'s milliseconds.
    std::optional<uint64_t> lastPump_;
    // Longer than a frame at the saver's usual speeds, so that most frames
    // read nothing; short enough that what SDL holds back to deliver later
    // (a focus change, for one) still arrives within a fraction of a second.
    static constexpr uint64_t kPumpInterval = 250;
    // How long a window manager may take to map the window before SDL is let go on.
    static constexpr uint64_t kMapWait = 2000;
    // The program's screen, and what the window shows of it.
    std::unique_ptr<ScaledWindow> picture_;
    Presentation presentation_ = Presentation::ByCost;
    int (*previousIoErrorHandler_)(::Display*) = nullptr;
};

}  // namespace velquin::x11
