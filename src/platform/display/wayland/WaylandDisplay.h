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
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Globals.h"
#include "display/shared/Keyboard.h"
#include "display/shared/RealClock.h"
#include "OutputLayout.h"
#include "OutputSurface.h"
#include "ShmPool.h"
#include "display/Display.h"
#include "display/RealScreens.h"
#include "display/shared/ScreenDifference.h"
#include "display/shared/ScreenScaling.h"
#include "display/shared/ShownScreen.h"
#include "display/shared/ShutdownSignals.h"

struct wl_cursor_theme;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_surface;

namespace velquin::wayland {

class WaylandDisplay : public velquin::Display {
public:
    static std::unique_ptr<WaylandDisplay> open(const WindowDisplayOptions& options, std::string& error);
    ~WaylandDisplay() override;
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    Size screenSize() const override { return program_; }
    uint32_t* screenMemory() override;
    uint64_t now() override;
    std::optional<InputEvent> pollInput() override;
    std::optional<InputEvent> waitForInput(std::optional<uint64_t> deadline) override;
    void present(gdi::Surface& screen) override;
    void movePointer(int x, int y) override;
    void showPointer(bool visible) override;
    void captureInput(bool capture) override;

    bool captureDesktop(gdi::Surface& screen, std::string& reason) override;
    // The compositor lets a client copy its picture (wlroots' screencopy).
    bool offersDesktopPicture() const override { return globals_.screencopy != nullptr; }

    // The seat's events, from the listeners.
    void seatCapabilities(uint32_t capabilities);
    void pointerEntered(uint32_t serial, wl_surface* surface, double x, double y);
    void pointerLeft(wl_surface* surface);
    void pointerMoved(double x, double y);
    void pointerButton(uint32_t button, bool pressed);
    void queuePointerMove(Point at);
    void keyboardEntered();
    void keyboardLeft();
    shared::Keyboard& keys() { return keys_; }

private:
    WaylandDisplay() = default;
    bool start(const WindowDisplayOptions& options, std::string& error);
    bool chooseProgramScreen(const WindowDisplayOptions& options, std::string& error);
    std::vector<Output*> shownOutputs() const;
    void followOutputs();
    void addSurface(Output* output);
    void arrange();
    bool choosePicture();
    bool pictureHeld(int picture) const;
    int scaleOf(wl_output* output) const;
    void readEvents();
    void loseConnection();
    void setCursor();
    void releaseDevices(bool pointer, bool keyboard);
    void queue(InputEvent::Kind kind);
    static InputEvent lostEvent();

    // Closed after everything made through it.
    struct Connection {
        wl_display* display = nullptr;
        ~Connection();
    };

    shared::ShutdownSignals signals_;
    Connection connection_;
    wl_display* display_ = nullptr;
    Globals globals_;
    shared::RealClock clock_;
    SurfaceRole role_ = SurfaceRole::Layer;
    std::string title_;
    std::optional<int> monitor_;
    Size program_;
    // The ordinary window's size in logical pixels, as we would have it.
    Size windowSize_;
    std::vector<std::unique_ptr<OutputSurface>> surfaces_;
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
    // Scaled, the picture the surfaces show from; a second one where the
    // compositor still reads from the first when the next frame is drawn,
    // kept like it except in the rectangles listed as behind.
    std::unique_ptr<ShmPool> scaledPictures_[2];
    std::vector<Rect> behind_[2];
    int drawnPicture_ = 0;  // the scaled picture last drawn and committed
    // Both scaled pictures were the compositor's at a present: the changes
    // wait in the screen until one comes back.
    gdi::Surface* waitingScreen_ = nullptr;
    std::optional<uint64_t> waitingSince_;
    ShmPool* picture_ = nullptr;
    std::optional<shared::ShownScreen> shown_;
    shared::ScreenDifference difference_;
    std::vector<Rect> sent_;
    bool outputsChanged_ = false;
    bool arrangeAgain_ = false;
    bool repaintAll_ = false;
    bool visible_ = false;
    bool lost_ = false;
    bool wantsInput_ = false;
    bool pointerVisible_ = false;
    // The seat's devices.
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    shared::InputQueue pending_;
    shared::Keyboard keys_{pending_};
    wl_surface* pointerOver_ = nullptr;
    uint32_t pointerSerial_ = 0;
    Point pointerAt_;  // where the program last heard the pointer is
    Point realPointer_;  // the program pixel under the real pointer, as last heard
    // From the real pointer to the platform's, over everything, once the real one is first heard.
    std::optional<Point> pointerOffset_;
    wl_cursor_theme* cursorTheme_ = nullptr;
    wl_surface* cursorSurface_ = nullptr;
};

}  // namespace velquin::wayland
