// The compositor's seat as the platform hears it: its pointer and its
// keyboard as they come and go, the keys through Keyboard, the cursor image
// over the display's surfaces, and the platform's pointer, which a Wayland
// client cannot move: over everything it starts where the program's screen
// says and follows the real pointer's moves from there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "Globals.h"
#include "display/shared/Keyboard.h"
#include "base/Geometry.h"
#include "display/Display.h"
#include "display/shared/InputQueue.h"

struct wl_cursor_theme;
struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;

namespace velquin::wayland {

class Seat {
public:
    // Events go to `queue`; `now` is the display's clock, for the keys' repeat.
    Seat(Globals& globals, shared::InputQueue& queue, std::function<uint64_t()> now);
    ~Seat();
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    // Listens to the seat just bound.
    void listen(wl_seat* seat);
    // Loads the cursor image, once the compositor and shared memory are bound.
    void loadCursor();
    // The program pixel under a surface-local position in logical pixels, or
    // none where the surface shows none of the program's screen.
    std::function<std::optional<Point>(wl_surface* surface, double x, double y)> toProgram;
    // The program's screen, and where its pointer starts; `followsFromThere`
    // over everything, where the real pointer's first place is taken as that one.
    void placePointer(Size program, Point at, bool followsFromThere);
    // The display's surfaces changed: a pointer over one that went is over none.
    void forgetSurfacesBut(const std::function<bool(wl_surface*)>& kept);

    shared::Keyboard& keys() { return keys_; }
    void movePointer(int x, int y);
    // `speaks`: the connection still takes requests.
    void showPointer(bool visible, bool speaks);
    bool pointerVisible() const { return pointerVisible_; }

    // The seat's events, from the listeners.
    void capabilities(uint32_t capabilities);
    void pointerEntered(uint32_t serial, wl_surface* surface, double x, double y);
    void pointerLeft() { pointerOver_ = nullptr; }
    void pointerMoved(double x, double y);
    void pointerButton(uint32_t button, bool pressed);
    void keyboardLeft() { keys_.leave(); }
    uint64_t now() const { return now_(); }

private:
    void setCursor();
    void releaseDevices(bool pointer, bool keyboard);
    void queuePointerMove(Point at);

    Globals& globals_;
    shared::InputQueue& queue_;
    std::function<uint64_t()> now_;
    shared::Keyboard keys_{queue_};
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_surface* pointerOver_ = nullptr;
    uint32_t pointerSerial_ = 0;
    Size program_;
    bool followsFromThere_ = false;
    bool pointerVisible_ = false;
    Point pointerAt_;    // where the program last heard the pointer is
    Point realPointer_;  // the program pixel under the real pointer, as last heard
    // From the real pointer to the platform's, over everything, once the real one is first heard.
    std::optional<Point> pointerOffset_;
    wl_cursor_theme* cursorTheme_ = nullptr;
    wl_surface* cursorSurface_ = nullptr;
};

}  // namespace velquin::wayland
