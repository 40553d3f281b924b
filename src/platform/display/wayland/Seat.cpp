/*
 * Turns the seat's Wayland events into the program's input events. The capabilities event makes
 * and releases the pointer and keyboard objects, whose listeners hand everything to the Seat given
 * as their data: keys go on to Keyboard, pointer positions through toProgram and an offset into
 * the queue. The offset ties the real pointer to the platform's own, and pointerMoved, movePointer
 * and showPointer keep it in step with pointerAt_ and realPointer_. placePointer must run before
 * toProgram is set, because pointerMoved does nothing without toProgram and needs the program's
 * size once it has it.
 */
#include "Seat.h"

#include <algorithm>
#include <cstdio>
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

namespace velquin::wayland {

namespace {

Seat* self(void* data) { return static_cast<Seat*>(data); }

void onCapabilities(void* data, wl_seat*, uint32_t capabilities) { self(data)->capabilities(capabilities); }
// Events of no interest still get an empty handler here and below, because libwayland aborts on an
// event whose listener entry is null.
void onSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {onCapabilities, onSeatName};

void onPointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    // wl_fixed_t counts in 256ths of a pixel, so 2688 arrives as 10.5.
    self(data)->pointerEntered(serial, surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void onPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) { self(data)->pointerLeft(); }
void onPointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    self(data)->pointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void onPointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
    self(data)->pointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
void onPointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void onPointerFrame(void*, wl_pointer*) {}
void onPointerAxisSource(void*, wl_pointer*, uint32_t) {}
void onPointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void onPointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void onPointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener pointerListener = {onPointerEnter,       onPointerLeave,    onPointerMotion,
                                             onPointerButton,      onPointerAxis,     onPointerFrame,
                                             onPointerAxisSource,  onPointerAxisStop, onPointerAxisDiscrete,
                                             onPointerAxisValue120};

void onKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    // A keymap of another format never reaches takeKeymap, so its descriptor is closed here; once
    // takeKeymap is called the descriptor is left to it, also when it fails.
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !self(data)->keys().takeKeymap(fd, size)) {
        if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) close(fd);
        std::fprintf(stderr, "zarn4olv: the compositor's keymap cannot be read; keys are not heard\n");
    }
}
// The keys already held on entry are not passed on, so they do not count as presses.
void onKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void onKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) { self(data)->keyboardLeft(); }
void onKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    Seat* seat = self(data);
    // Stamped with the display's clock and not the event's own time, since pollInput runs the key
    // repeat on that same clock.
    seat->keys().key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED, seat->now());
}
void onModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                 uint32_t group) {
    self(data)->keys().modifiers(depressed, latched, locked, group);
}
void onRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) { self(data)->keys().repeatInfo(rate, delay); }
const wl_keyboard_listener keyboardListener = {onKeymap, onKeyboardEnter, onKeyboardLeave,
                                               onKey,    onModifiers,     onRepeatInfo};

}  // namespace

Seat::Seat(Globals& globals, shared::InputQueue& queue, std::function<uint64_t()> now)
    : globals_(globals), queue_(queue), now_(std::move(now)) {}

// releaseDevices reads the bound seat from globals_, so the globals and the connection must
// outlive this object.
Seat::~Seat() {
    if (cursorSurface_) wl_surface_destroy(cursorSurface_);
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    releaseDevices(true, true);
}

void Seat::listen(wl_seat* seat) { wl_seat_add_listener(seat, &seatListener, this); }

void Seat::loadCursor() {
    // A null name asks for the default theme; if none loads, setCursor finds no theme and shows no
    // image.
    cursorTheme_ = wl_cursor_theme_load(nullptr, 24, globals_.shm);
    cursorSurface_ = wl_compositor_create_surface(globals_.compositor);
}

void Seat::placePointer(Size program, Point at, bool followsFromThere) {
    program_ = program;
    pointerAt_ = at;
    followsFromThere_ = followsFromThere;
}

void Seat::forgetSurfacesBut(const std::function<bool(wl_surface*)>& kept) {
    // The surface may be destroyed before a leave event is heard, and the next move would then
    // pass a dead pointer to toProgram.
    if (pointerOver_ && !kept(pointerOver_)) pointerOver_ = nullptr;
}

void Seat::capabilities(uint32_t capabilities) {
    // Each event carries the whole set and not a change to it, so a repeated set leaves the
    // existing objects alone.
    const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    // The objects of a device that went are dead (wlroots sends them nothing
    // more): new ones come with the next device.
    releaseDevices(!hasPointer, !hasKeyboard);
    if (hasPointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(globals_.seat);
        wl_pointer_add_listener(pointer_, &pointerListener, this);
    }
    if (hasKeyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(globals_.seat);
        wl_keyboard_add_listener(keyboard_, &keyboardListener, this);
    }
}

void Seat::releaseDevices(bool pointer, bool keyboard) {
    // Releasing is the seat's third version; before, the objects could only be forgotten.
    const bool canRelease = globals_.seat && wl_seat_get_version(globals_.seat) >= WL_POINTER_RELEASE_SINCE_VERSION;
    if (pointer && pointer_) {
        if (canRelease)
            wl_pointer_release(pointer_);
        else
            wl_pointer_destroy(pointer_);
        // Null lets capabilities make a new object when a pointer returns; pointerOffset_ stays,
        // so that one carries on with the same offset.
        pointer_ = nullptr;
        pointerOver_ = nullptr;
    }
    if (keyboard && keyboard_) {
        if (canRelease)
            wl_keyboard_release(keyboard_);
        else
            wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
        // The destroyed object delivers no leave event, so Keyboard is told here.
        keys_.leave();
    }
}

void Seat::setCursor() {
    if (!pointer_) return;
    // An invisible pointer takes the same path as a missing theme or cursor.
    wl_cursor* cursor = pointerVisible_ && cursorTheme_ ? wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr")
                                                        : nullptr;
    if (!cursor || cursor->image_count == 0) {
        // No image at all: the pointer is not seen over our surfaces.
        wl_pointer_set_cursor(pointer_, pointerSerial_, nullptr, 0, 0);
        return;
    }
    // Only the first image is used, so an animated cursor stands still. Its buffer belongs to the
    // theme and must not be destroyed here.
    wl_cursor_image* image = cursor->images[0];
    wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage_buffer(cursorSurface_, 0, 0, int32_t(image->width), int32_t(image->height));
    wl_surface_commit(cursorSurface_);
    wl_pointer_set_cursor(pointer_, pointerSerial_, cursorSurface_, int32_t(image->hotspot_x),
                          int32_t(image->hotspot_y));
}

void Seat::pointerEntered(uint32_t serial, wl_surface* surface, double x, double y) {
    // Both fields are set before the calls below: setCursor must answer with the serial of this
    // entry, and pointerMoved drops positions while no surface is under the pointer.
    pointerOver_ = surface;
    pointerSerial_ = serial;
    // The compositor shows the last cursor image until a client sets its own,
    // on every entry anew.
    setCursor();
    pointerMoved(x, y);
}

void Seat::pointerMoved(double x, double y) {
    if (!pointerOver_ || !toProgram) return;
    const std::optional<Point> real = toProgram(pointerOver_, x, y);
    // Off the program's screen the pointer stays at its last place.
    if (!real) return;
    realPointer_ = *real;
    // Over everything, the platform's pointer starts where the program's
    // screen says (its centre), as the X11 window warps the real one there;
    // a Wayland client cannot move the pointer, so the platform's follows
    // the real one's moves from the first place heard.
    if (followsFromThere_ && !pointerOffset_) pointerOffset_ = Point{pointerAt_.x - real->x, pointerAt_.y - real->y};
    // With a 640x480 program, a start at (320,240) and a first real place of (100,50), the offset
    // is (220,190) and the sum is the start itself, so nothing is queued. A real move to (110,50)
    // then gives (330,240), and one to (500,50) gives 720, clamped to 639.
    const Point offset = pointerOffset_.value_or(Point{});
    const Point position{std::clamp(real->x + offset.x, 0, program_.width - 1),
                         std::clamp(real->y + offset.y, 0, program_.height - 1)};
    // Small moves can stay within one program pixel; the program hears only of a new one.
    if (position == pointerAt_) return;
    pointerAt_ = position;
    queuePointerMove(position);
}

void Seat::queuePointerMove(Point at) {
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    move.x = at.x;
    move.y = at.y;
    queue_.push(move);
}

void Seat::pointerButton(uint32_t button, bool pressed) {
    InputEvent press;
    switch (button) {
        case BTN_LEFT: press.button = MouseButton::Left; break;
        case BTN_RIGHT: press.button = MouseButton::Right; break;
        case BTN_MIDDLE: press.button = MouseButton::Middle; break;
        // Other buttons leave before anything is queued.
        default: return;
    }
    press.kind = pressed ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    // Wayland's button event has no position, so the press takes the place last given to the
    // program.
    press.x = pointerAt_.x;
    press.y = pointerAt_.y;
    queue_.push(press);
}

void Seat::movePointer(int x, int y) {
    // A Wayland client cannot move the pointer; over everything the
    // platform's moves, and follows the real one from there.
    pointerAt_ = {x, y};
    // With the real pointer at (110,50), a move to (400,300) makes the offset (290,250), so a real
    // step to (112,50) gives (402,300). Before the first real place is heard there is no offset,
    // and pointerAt_ alone serves as the start.
    if (pointerOffset_) pointerOffset_ = Point{x - realPointer_.x, y - realPointer_.y};
}

void Seat::showPointer(bool visible, bool speaks) {
    if (visible == pointerVisible_) return;
    pointerVisible_ = visible;
    // The offset is set to zero and not emptied, since pointerMoved would take a fresh one from an
    // empty value and part the two pointers again.
    if (visible && pointerOffset_ && *pointerOffset_ != Point{}) {
        // A pointer that is seen must be where the platform has it: from now
        // on the real one's place is the platform's.
        pointerOffset_ = Point{};
        pointerAt_ = realPointer_;
        // The platform's pointer jumps here without a real move, so the program has to be told.
        queuePointerMove(realPointer_);
    }
    // With no surface under the pointer the change waits for the next entry, which sets the cursor
    // anyway.
    if (pointerOver_ && speaks) setCursor();
}

}  // namespace velquin::wayland
