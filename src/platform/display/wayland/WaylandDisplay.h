// The real screen on a Wayland compositor, spoken to directly: in saver mode
// one surface on every output (a layer surface in the overlay layer with the
// keyboard its alone where the compositor has the layer shell, else a
// full-screen xdg_toplevel on each output), which together show the
// program's screen of the bounding box of the outputs, as the X11 window
// shows that of the monitors; in configure mode an ordinary xdg_toplevel.
//
// The surfaces show from one picture in shared memory. Where the program's
// screen is the box at one pixel for each logical pixel, the picture is the
// program's screen itself (screenMemory()) and each output's buffer looks at
// its part of it; else the picture is the box at the device pixels of the
// densest output and a ShownScreen draws the program's screen into it,
// scaled, with a second picture for the frames in which the compositor still
// reads from the first. A present sends each surface only its damaged
// rectangles, a few around them where they are many. The surfaces are made
// hidden (no buffer) and appear at the first present, so that the desktop
// can still be copied before they cover it.
//
// The jobs have classes of their own: the connection and the signals
// (Connection), the globals (Globals), the seat with the keyboard and the
// pointer (Seat), the surfaces following the outputs (ScreenSurfaces) and
// the scaled pictures (ScaledPictures). What stays here is the program's
// screen: its size, the layout of the picture on the surfaces, and the present.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Connection.h"
#include "DamageMerge.h"
#include "Globals.h"
#include "display/shared/InputQueue.h"
#include "display/shared/RealClock.h"
#include "OutputLayout.h"
#include "OutputSurface.h"
#include "ScaledPictures.h"
#include "ScreenSurfaces.h"
#include "Seat.h"
#include "ShmPool.h"
#include "display/Display.h"
#include "display/RealScreens.h"
#include "display/shared/ScreenDifference.h"
#include "display/shared/ScreenScaling.h"
#include "display/shared/ShownScreen.h"
#include "display/shared/DisplayNames.h"

struct wl_display;
struct wl_output;
struct wl_surface;

namespace velquin::wayland {

class WaylandDisplay : public velquin::Display {
public:
    static std::unique_ptr<WaylandDisplay> open(const WindowDisplayOptions& options, std::string& error);
    ~WaylandDisplay() override;
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    Size screenSize() const override { return program_; }
    std::vector<Rect> monitors() const override;
    uint32_t* screenMemory() override;
    uint64_t now() override;
    std::optional<InputEvent> pollInput() override;
    std::optional<InputEvent> waitForInput(std::optional<uint64_t> deadline) override;
    void present(gdi::Surface& screen) override;
    void movePointer(int x, int y) override;
    void showPointer(bool visible) override;
    void dialogOverCapture(bool open) override;

    bool captureDesktop(gdi::Surface& screen, std::string& reason) override;
    // The compositor lets a client copy its picture (wlroots' screencopy).
    bool offersDesktopPicture() const override { return globals_.screencopy != nullptr; }
    std::string displayName() const override { return shared::waylandDisplayName(); }

private:
    WaylandDisplay() = default;
    bool start(const WindowDisplayOptions& options, std::string& error);
    bool chooseProgramScreen(const WindowDisplayOptions& options, std::string& error);
    void followOutputs();
    void arrange();
    bool choosePicture();
    bool pictureHeld(int picture) const;
    void queue(InputEvent::Kind kind);
    static InputEvent lostEvent();

    Connection connection_;
    wl_display* display_ = nullptr;
    Globals globals_;
    shared::InputQueue pending_;
    Seat seat_{globals_, pending_, [this] { return now(); }};
    shared::RealClock clock_;
    Size program_;
    ScreenSurfaces surfaces_{globals_};
    OutputLayout layout_;
    // What the last arrangement was made of: the places of the surfaces
    // shown, those surfaces, and whether they show the program's screen itself.
    std::vector<OutputPlace> arrangedPlaces_;
    std::vector<OutputSurface*> arrangedSurfaces_;
    bool arrangedDirect_ = false;
    // The program's screen on the layout's box in logical pixels (for the
    // pointer and the desktop's picture), and on the picture.
    std::optional<shared::ScreenScaling> logical_;
    std::optional<shared::ScreenScaling> pictureScaling_;
    // The program's screen in shared memory, where it started at one pixel
    // for each logical pixel; kept while the platform draws into it.
    std::unique_ptr<ShmPool> programMemory_;
    // Scaled, the pictures the surfaces show from.
    ScaledPictures scaled_;
    // Both scaled pictures were the compositor's at a present: the changes
    // wait in the screen until one comes back.
    gdi::Surface* waitingScreen_ = nullptr;
    ShmPool* picture_ = nullptr;
    std::optional<shared::ShownScreen> shown_;
    shared::ScreenDifference difference_;
    std::vector<Rect> sent_;
    DamageFit damageFit_ = damageFitChosen();
    bool outputsChanged_ = false;
    bool arrangeAgain_ = false;
    bool repaintAll_ = false;
    bool visible_ = false;
};

}  // namespace velquin::wayland
