#include "WaylandDisplay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include "DamageMerge.h"
#include "Dispatch.h"
#include "ScreenCopy.h"
#include "display/shared/InputWait.h"
#include "gdi/Surface.h"

namespace velquin::wayland {

namespace {

// The program's screen of an ordinary window when none is asked for, as on X11.
constexpr Size kOrdinaryWindowScreen{640, 480};
// Long enough for a compositor under load to configure every surface.
constexpr int kConfigureTimeoutMs = 5000;
// Rectangles that the second picture lags behind in, before they become one.
constexpr size_t kMostBehind = 64;
// How long a frame waits for the compositor to let go of a picture.
constexpr uint64_t kLongestWaitMs = 100;
// Damage rectangles for each surface at a commit: with those of the frame
// before, well within the 20 that wlroots takes before it repaints their bounding box.
constexpr size_t kMostDamage = 8;

WaylandDisplay* self(void* data) { return static_cast<WaylandDisplay*>(data); }

void onCapabilities(void* data, wl_seat*, uint32_t capabilities) { self(data)->seatCapabilities(capabilities); }
void onSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {onCapabilities, onSeatName};

void onPointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    self(data)->pointerEntered(serial, surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void onPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface* surface) { self(data)->pointerLeft(surface); }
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
const wl_pointer_listener pointerListener = {onPointerEnter,        onPointerLeave,    onPointerMotion,
                                             onPointerButton,       onPointerAxis,     onPointerFrame,
                                             onPointerAxisSource,   onPointerAxisStop, onPointerAxisDiscrete,
                                             onPointerAxisValue120};

void onKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !self(data)->keys().takeKeymap(fd, size)) {
        if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) close(fd);
        std::fprintf(stderr, "zarn4olv: the compositor's keymap cannot be read; keys are not heard\n");
    }
}
void onKeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface*, wl_array*) { self(data)->keyboardEntered(); }
void onKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) { self(data)->keyboardLeft(); }
void onKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    WaylandDisplay* display = self(data);
    display->keys().key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED, display->now());
}
void onModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                 uint32_t group) {
    self(data)->keys().modifiers(depressed, latched, locked, group);
}
void onRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) { self(data)->keys().repeatInfo(rate, delay); }
const wl_keyboard_listener keyboardListener = {onKeymap, onKeyboardEnter, onKeyboardLeave,
                                               onKey,    onModifiers,     onRepeatInfo};

}  // namespace

std::unique_ptr<WaylandDisplay> WaylandDisplay::open(const WindowDisplayOptions& options, std::string& error) {
    std::unique_ptr<WaylandDisplay> display(new WaylandDisplay());
    if (!display->start(options, error)) return nullptr;
    return display;
}

bool WaylandDisplay::start(const WindowDisplayOptions& options, std::string& error) {
    if (!signals_.installed()) {
        error = std::string("cannot install the signal handlers: ") + std::strerror(errno);
        return false;
    }
    connection_.display = wl_display_connect(nullptr);
    display_ = connection_.display;
    if (!display_) {
        error = std::string("cannot reach the Wayland compositor: ") + std::strerror(errno);
        return false;
    }
    globals_.outputsChanged = [this] { outputsChanged_ = true; };
    globals_.outputRemoved = [this](Output& output) {
        std::erase_if(surfaces_, [&](const auto& surface) { return surface->output() == &output; });
        arrangeAgain_ = true;
    };
    globals_.seatBound = [this](wl_seat* seat) { wl_seat_add_listener(seat, &seatListener, this); };
    if (!globals_.bind(display_, error)) return false;
    monitor_ = options.monitor;
    if (options.ordinaryWindowTitle) {
        role_ = SurfaceRole::Ordinary;
        title_ = *options.ordinaryWindowTitle;
        pointerVisible_ = true;
    } else {
        role_ = globals_.layerShell ? SurfaceRole::Layer : SurfaceRole::FullScreen;
    }
    if (role_ != SurfaceRole::Layer && !globals_.wmBase) {
        error = "the compositor offers no shell for an ordinary window";
        return false;
    }
    if (!chooseProgramScreen(options, error)) return false;
    if (role_ == SurfaceRole::Ordinary) {
        addSurface(nullptr);
    } else {
        for (Output* output : shownOutputs()) addSurface(output);
    }
    outputsChanged_ = false;
    auto configured = [this] {
        return std::all_of(surfaces_.begin(), surfaces_.end(), [](const auto& s) { return s->configured(); });
    };
    if (!dispatchUntil(display_, configured, kConfigureTimeoutMs)) {
        error = "the compositor did not configure the screen's surfaces";
        return false;
    }
    arrange();
    if (!picture_) {
        error = "cannot make the screen's picture";
        return false;
    }
    // Unscaled, the program's screen lives in the shared memory that the
    // surfaces show, and the program draws straight into what the compositor
    // reads; it stays there whatever the outputs do later.
    if (layout_.scale() == 1 && layout_.picture() == program_ && !shown_) {
        programMemory_ = std::move(scaledPictures_[0]);
        arrange();
    }
    pointerAt_ = {program_.width / 2, program_.height / 2};
    cursorTheme_ = wl_cursor_theme_load(nullptr, 24, globals_.shm);
    cursorSurface_ = wl_compositor_create_surface(globals_.compositor);
    wl_display_flush(display_);
    return true;
}

// The outputs that saver mode covers, in the order of --display's numbers:
// from left to right, then from top to bottom; one of them with --display.
std::vector<Output*> WaylandDisplay::shownOutputs() const {
    std::vector<Output*> outputs;
    for (const auto& output : globals_.outputs)
        if (output->ready() && !output->logical().empty()) outputs.push_back(output.get());
    std::sort(outputs.begin(), outputs.end(), [](Output* a, Output* b) {
        Rect ra = a->logical(), rb = b->logical();
        return ra.left != rb.left ? ra.left < rb.left : ra.top < rb.top;
    });
    if (!monitor_) return outputs;
    if (*monitor_ < 0 || size_t(*monitor_) >= outputs.size()) return {};
    return {outputs[size_t(*monitor_)]};
}

bool WaylandDisplay::chooseProgramScreen(const WindowDisplayOptions& options, std::string& error) {
    std::vector<Output*> outputs = shownOutputs();
    if (outputs.empty() && monitor_) {
        size_t count = std::count_if(globals_.outputs.begin(), globals_.outputs.end(),
                                     [](const auto& output) { return output->ready(); });
        error = "there is no monitor " + std::to_string(*monitor_) + " (the compositor has " + std::to_string(count) +
                ", counted from 0)";
        return false;
    }
    if (outputs.empty() && role_ != SurfaceRole::Ordinary) {
        error = "the compositor has no outputs";
        return false;
    }
    Rect box;
    for (Output* output : outputs) box = unite(box, output->logical());
    if (role_ == SurfaceRole::Ordinary) {
        program_ = options.programScreen.value_or(kOrdinaryWindowScreen);
        // Twice as big where the output has room for that, as on X11.
        Rect room = outputs.empty() ? Rect{} : outputs.front()->logical();
        int factor = 2 * program_.width <= room.width() && 2 * program_.height <= room.height() ? 2 : 1;
        windowSize_ = {program_.width * factor, program_.height * factor};
    } else {
        program_ = options.programScreen.value_or(Size{box.width(), box.height()});
    }
    if (program_.width > gdi::Surface::kMaxWidth || program_.height > gdi::Surface::kMaxHeight) {
        error = "the desktop of " + std::to_string(program_.width) + "x" + std::to_string(program_.height) +
                " pixels is larger than the platform's screen can be; choose one monitor with --display=N";
        return false;
    }
    return true;
}

void WaylandDisplay::addSurface(Output* output) {
    auto surface = std::make_unique<OutputSurface>(globals_, role_, output, title_);
    surface->onChange = [this] { arrangeAgain_ = true; };
    surface->onClose = [this] {
        queue(role_ == SurfaceRole::Ordinary ? InputEvent::Kind::CloseRequested : InputEvent::Kind::Shutdown);
    };
    if (wantsInput_ && role_ != SurfaceRole::Ordinary) surface->inhibitShortcuts(true);
    surfaces_.push_back(std::move(surface));
}

// An output came, changed or went: every output has its surface, and the
// picture is laid out again.
void WaylandDisplay::followOutputs() {
    outputsChanged_ = false;
    if (role_ == SurfaceRole::Ordinary) return;
    for (Output* output : shownOutputs()) {
        bool covered = std::any_of(surfaces_.begin(), surfaces_.end(),
                                   [&](const auto& surface) { return surface->output() == output; });
        if (!covered) addSurface(output);
    }
    arrangeAgain_ = true;
}

void WaylandDisplay::arrange() {
    arrangeAgain_ = false;
    // A layer surface whose output went is shown no more; the output's own removal may follow.
    std::erase_if(surfaces_, [](const auto& surface) { return surface->closed(); });
    if (std::none_of(surfaces_.begin(), surfaces_.end(), [&](const auto& s) { return s->surface() == pointerOver_; }))
        pointerOver_ = nullptr;
    std::vector<OutputPlace> places;
    std::vector<OutputSurface*> shown;
    for (const auto& surface : surfaces_) {
        if (!surface->configured() || surface->closed()) continue;
        OutputPlace place;
        if (role_ == SurfaceRole::Ordinary) {
            Size size = surface->suggested().width > 0 && surface->suggested().height > 0 ? surface->suggested()
                                                                                            : windowSize_;
            place.logical = {0, 0, size.width, size.height};
        } else {
            place.logical = surface->output()->logical();
        }
        place.scale = surface->preferredScale();
        if (place.scale <= 0) place.scale = scaleOf(surface->output() ? surface->output()->object()
                                                                       : surface->enteredOutput());
        // A whole buffer scale is all a compositor without viewports can take.
        if (!globals_.viewporter) place.scale = std::ceil(place.scale);
        places.push_back(place);
        shown.push_back(surface.get());
    }
    // Surfaces not yet configured wait at the end of the list, after those shown.
    std::stable_partition(surfaces_.begin(), surfaces_.end(),
                          [](const auto& surface) { return surface->configured() && !surface->closed(); });
    OutputLayout layout(places);
    const bool direct = programMemory_ && layout.scale() == 1 && layout.picture() == program_;
    // The same surfaces in the same places from the same picture (a surface
    // entered the output it was made for): they keep their buffers, and the
    // compositor what it shows.
    if (picture_ && places == arrangedPlaces_ && shown == arrangedSurfaces_ && direct == arrangedDirect_ &&
        std::all_of(shown.begin(), shown.end(), [](OutputSurface* surface) { return surface->hasBuffer(); }))
        return;
    arrangedPlaces_ = places;
    arrangedSurfaces_ = shown;
    arrangedDirect_ = direct;
    layout_ = layout;
    if (places.empty()) {
        picture_ = nullptr;
        return;
    }
    logical_.emplace(program_, layout_.logicalSize());
    if (direct) {
        // The platform's screen is what the surfaces show.
        picture_ = programMemory_.get();
        shown_.reset();
        pictureScaling_.reset();
        scaledPictures_[0].reset();
        scaledPictures_[1].reset();
    } else {
        if (!scaledPictures_[0] || scaledPictures_[0]->size() != layout_.picture()) {
            std::string error;
            scaledPictures_[0] = ShmPool::make(globals_.shm, layout_.picture(), error);
            if (!scaledPictures_[0]) {
                std::fprintf(stderr, "zarn4olv: %s\n", error.c_str());
                picture_ = nullptr;
                return;
            }
        }
        // The second picture comes again when the compositor holds on to the first.
        scaledPictures_[1].reset();
        behind_[0].clear();
        behind_[1].clear();
        drawnPicture_ = 0;
        picture_ = scaledPictures_[0].get();
        pictureScaling_.emplace(program_, layout_.picture());
        if (!shown_ && (programMemory_ || !pictureScaling_->identity())) shown_.emplace(program_);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const Rect logical = layout_.logicalPart(i);
        shown[i]->setBuffer(picture_->makeBuffer(layout_.part(i)), {logical.width(), logical.height()},
                            layout_.scale());
    }
    repaintAll_ = true;
}

// An output's whole scale, 1 for one not known.
int WaylandDisplay::scaleOf(wl_output* output) const {
    for (const auto& known : globals_.outputs)
        if (known->object() == output && known->scale() > 0) return known->scale();
    return 1;
}

WaylandDisplay::~WaylandDisplay() {
    surfaces_.clear();
    if (cursorSurface_) wl_surface_destroy(cursorSurface_);
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    releaseDevices(true, true);
    // The connection closes after the globals, as the members go.
}

WaylandDisplay::Connection::~Connection() {
    if (!display) return;
    wl_display_flush(display);
    wl_display_disconnect(display);
}

uint64_t WaylandDisplay::now() { return clock_.now(); }

uint32_t* WaylandDisplay::screenMemory() {
    if (!programMemory_) return nullptr;
    return programMemory_->rows().pixels;
}

InputEvent WaylandDisplay::lostEvent() {
    InputEvent event;
    event.kind = InputEvent::Kind::DisplayLost;
    return event;
}

void WaylandDisplay::queue(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    pending_.push(event);
}

void WaylandDisplay::loseConnection() {
    if (lost_) return;
    lost_ = true;
    // A protocol error is a fault of ours, worth its own line beside the platform's.
    if (wl_display_get_error(display_) == EPROTO) {
        const wl_interface* interface = nullptr;
        uint32_t id = 0;
        uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
        std::fprintf(stderr, "zarn4olv: the compositor refused a request (%s error %u)\n",
                     interface ? interface->name : "unknown", code);
    }
}

// What the compositor and the signals have sent by now, without waiting:
// the message loop asks several times a frame, and one poll() tells whether
// anything came at all.
void WaylandDisplay::readEvents() {
    if (wl_display_dispatch_pending(display_) < 0) return loseConnection();
    pollfd waits[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
    if (poll(waits, 2, 0) <= 0) return;
    if (waits[1].revents && signals_.take()) queue(InputEvent::Kind::Shutdown);
    if (!waits[0].revents) return;
    if (wl_display_prepare_read(display_) == 0) {
        if (wl_display_read_events(display_) < 0) return loseConnection();
    }
    if (wl_display_dispatch_pending(display_) < 0) return loseConnection();
}

std::optional<InputEvent> WaylandDisplay::pollInput() {
    if (lost_) return lostEvent();
    if (pending_.empty()) readEvents();
    if (lost_) return lostEvent();
    if (outputsChanged_) followOutputs();
    // A frame that waited for the compositor to let go of a picture.
    if (waitingScreen_ && (!pictureHeld(0) || !pictureHeld(1))) present(*waitingScreen_);
    keys_.repeatUntil(now());
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) loseConnection();
    if (lost_) return lostEvent();
    return pending_.take();
}

std::optional<InputEvent> WaylandDisplay::waitForInput(std::optional<uint64_t> deadline) {
    for (;;) {
        // A held key repeats on our own clock: the wait ends then too.
        std::optional<uint64_t> wake = deadline;
        if (auto repeat = keys_.nextRepeat()) wake = wake ? std::min(*wake, *repeat) : *repeat;
        if (auto event = shared::waitForInput(*this, wl_display_get_fd(display_), signals_.fd(), wake)) return event;
        if (deadline && now() >= *deadline) return std::nullopt;
    }
}

bool WaylandDisplay::pictureHeld(int picture) const {
    for (size_t i = 0; i < layout_.count(); ++i)
        if (surfaces_[i]->holds(picture)) return true;
    return false;
}

// Scaled, the frame is drawn into a picture that the compositor no longer
// reads from: the one drawn last where it has let go of it, else the other,
// made the first time and brought up to date where it is behind. False when
// the compositor still holds both.
bool WaylandDisplay::choosePicture() {
    if (!shown_ || !pictureHeld(drawnPicture_)) return true;
    const int other = 1 - drawnPicture_;
    if (!scaledPictures_[other]) {
        std::string error;
        scaledPictures_[other] = ShmPool::make(globals_.shm, layout_.picture(), error);
        if (!scaledPictures_[other]) return true;  // the one picture it is, read or not
        behind_[other] = {{0, 0, layout_.picture().width, layout_.picture().height}};
        for (size_t i = 0; i < layout_.count(); ++i)
            surfaces_[i]->setSecondBuffer(scaledPictures_[other]->makeBuffer(layout_.part(i)));
    } else if (pictureHeld(other)) {
        // A compositor that keeps both for long gets the frame drawn anyway,
        // into the one it has had longer: a frame late is worse than a torn one.
        if (!waitingSince_) waitingSince_ = now();
        if (now() - *waitingSince_ < kLongestWaitMs) return false;
    }
    waitingSince_.reset();
    const shared::PixelRows from = scaledPictures_[drawnPicture_]->rows();
    const shared::PixelRows to = scaledPictures_[other]->rows();
    for (const Rect& area : behind_[other])
        for (int y = area.top; y < area.bottom; ++y)
            std::memcpy(to.row(y) + area.left, from.row(y) + area.left, size_t(area.width()) * 4);
    behind_[other].clear();
    drawnPicture_ = other;
    picture_ = scaledPictures_[other].get();
    return true;
}

void WaylandDisplay::present(gdi::Surface& screen) {
    if (lost_) return;
    if (outputsChanged_) followOutputs();
    if (arrangeAgain_) arrange();
    if (!picture_) return;
    waitingScreen_ = nullptr;
    if (!choosePicture()) {
        // The changes stay in the screen until the compositor lets go of a picture.
        waitingScreen_ = &screen;
        return;
    }
    gdi::Surface::Changes changes = screen.takeChanges();
    const bool everything = repaintAll_;
    if (!visible_ || repaintAll_) changes = {{screen.bounds()}, {}};
    repaintAll_ = false;
    sent_.clear();
    if (shown_ && everything) {
        shown_->takeAll(screen);
        shown_->drawAll(*pictureScaling_, picture_->rows());
        sent_.push_back({0, 0, layout_.picture().width, layout_.picture().height});
    } else if (shown_) {
        shown_->update(screen, changes, *pictureScaling_, picture_->rows(), sent_);
    } else {
        difference_.update(screen, changes, picture_->rows(), everything);
        sent_ = difference_.rectangles();
    }
    // The other picture lacks what this frame drew; a long list becomes its bounding box.
    std::vector<Rect>& behind = behind_[1 - drawnPicture_];
    if (shown_ && scaledPictures_[1 - drawnPicture_]) {
        behind.insert(behind.end(), sent_.begin(), sent_.end());
        if (behind.size() > kMostBehind) {
            Rect all;
            for (const Rect& area : behind) all = unite(all, area);
            behind = {all};
        }
    }
    const int picture = shown_ ? drawnPicture_ : 0;
    for (size_t i = 0; i < layout_.count(); ++i) {
        OutputSurface& surface = *surfaces_[i];
        const Rect part = layout_.part(i);
        std::vector<Rect> damage;
        for (const Rect& rectangle : sent_)
            damage.push_back(intersect(rectangle, part).translated(-part.left, -part.top));
        for (const Rect& rectangle : mergeDamage(std::move(damage), kMostDamage))
            surface.damage(rectangle);
        // Every surface goes over to the picture drawn, changed or not, so
        // that the compositor lets go of the other one.
        surface.commit(picture);
    }
    visible_ = true;
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) loseConnection();
}

void WaylandDisplay::seatCapabilities(uint32_t capabilities) {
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

void WaylandDisplay::releaseDevices(bool pointer, bool keyboard) {
    // Releasing is the seat's third version; before, the objects could only be forgotten.
    const bool canRelease = globals_.seat && wl_seat_get_version(globals_.seat) >= WL_POINTER_RELEASE_SINCE_VERSION;
    if (pointer && pointer_) {
        if (canRelease) wl_pointer_release(pointer_);
        else wl_pointer_destroy(pointer_);
        pointer_ = nullptr;
        pointerOver_ = nullptr;
    }
    if (keyboard && keyboard_) {
        if (canRelease) wl_keyboard_release(keyboard_);
        else wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
        keys_.leave();
    }
}

void WaylandDisplay::setCursor() {
    if (!pointer_) return;
    wl_cursor* cursor =
        pointerVisible_ && cursorTheme_ ? wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr") : nullptr;
    if (!cursor || cursor->image_count == 0) {
        // No image at all: the pointer is not seen over our surfaces.
        wl_pointer_set_cursor(pointer_, pointerSerial_, nullptr, 0, 0);
        return;
    }
    wl_cursor_image* image = cursor->images[0];
    wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage_buffer(cursorSurface_, 0, 0, int32_t(image->width), int32_t(image->height));
    wl_surface_commit(cursorSurface_);
    wl_pointer_set_cursor(pointer_, pointerSerial_, cursorSurface_, int32_t(image->hotspot_x),
                          int32_t(image->hotspot_y));
}

void WaylandDisplay::pointerEntered(uint32_t serial, wl_surface* surface, double x, double y) {
    pointerOver_ = surface;
    pointerSerial_ = serial;
    // The compositor shows the last cursor image until a client sets its own,
    // on every entry anew.
    setCursor();
    pointerMoved(x, y);
}

void WaylandDisplay::pointerLeft(wl_surface*) { pointerOver_ = nullptr; }

void WaylandDisplay::pointerMoved(double x, double y) {
    if (!pointerOver_ || !logical_) return;
    for (size_t i = 0; i < layout_.count() && i < surfaces_.size(); ++i) {
        if (surfaces_[i]->surface() != pointerOver_) continue;
        // Surface-local logical pixels, from the output's corner of the box.
        const Point real = logical_->toProgram(layout_.inBox(i, x, y));
        realPointer_ = real;
        // Over everything, the platform's pointer starts where the program's
        // screen says (its centre), as the X11 window warps the real one
        // there; a Wayland client cannot move the pointer, so the platform's
        // follows the real one's moves from the first place heard.
        if (role_ != SurfaceRole::Ordinary && !pointerOffset_)
            pointerOffset_ = Point{pointerAt_.x - real.x, pointerAt_.y - real.y};
        const Point offset = pointerOffset_.value_or(Point{});
        const Point position{std::clamp(real.x + offset.x, 0, program_.width - 1),
                             std::clamp(real.y + offset.y, 0, program_.height - 1)};
        if (position == pointerAt_) return;
        pointerAt_ = position;
        queuePointerMove(position);
        return;
    }
}

void WaylandDisplay::queuePointerMove(Point at) {
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    move.x = at.x;
    move.y = at.y;
    pending_.push(move);
}

void WaylandDisplay::pointerButton(uint32_t button, bool pressed) {
    InputEvent press;
    switch (button) {
    case BTN_LEFT: press.button = MouseButton::Left; break;
    case BTN_RIGHT: press.button = MouseButton::Right; break;
    case BTN_MIDDLE: press.button = MouseButton::Middle; break;
    default: return;
    }
    press.kind = pressed ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    press.x = pointerAt_.x;
    press.y = pointerAt_.y;
    pending_.push(press);
}

void WaylandDisplay::keyboardEntered() {}

void WaylandDisplay::keyboardLeft() { keys_.leave(); }

void WaylandDisplay::movePointer(int x, int y) {
    // A Wayland client cannot move the pointer; over everything the
    // platform's moves, and follows the real one from there.
    pointerAt_ = {x, y};
    if (pointerOffset_) pointerOffset_ = Point{x - realPointer_.x, y - realPointer_.y};
}

void WaylandDisplay::showPointer(bool visible) {
    if (visible == pointerVisible_) return;
    pointerVisible_ = visible;
    if (visible && pointerOffset_ && *pointerOffset_ != Point{}) {
        // A pointer that is seen must be where the platform has it: from now
        // on the real one's place is the platform's.
        pointerOffset_ = Point{};
        pointerAt_ = realPointer_;
        queuePointerMove(realPointer_);
    }
    if (pointerOver_ && !lost_) setCursor();
}

void WaylandDisplay::captureInput(bool capture) {
    // An ordinary window shares the keyboard with the others.
    wantsInput_ = capture && role_ != SurfaceRole::Ordinary;
    if (lost_) return;
    for (const auto& surface : surfaces_) surface->inhibitShortcuts(wantsInput_);
    wl_display_flush(display_);
}

bool WaylandDisplay::captureDesktop(gdi::Surface& screen, std::string& reason) {
    if (visible_) {
        reason = "the surfaces already cover the desktop";
        return false;
    }
    if (role_ == SurfaceRole::Ordinary || !logical_) {
        reason = "an ordinary window shows no desktop";
        return false;
    }
    if (arrangeAgain_) arrange();
    std::vector<Output*> outputs;
    for (size_t i = 0; i < layout_.count(); ++i) outputs.push_back(surfaces_[i]->output());
    return copyOutputs(display_, globals_, outputs, layout_, *logical_, screen, reason);
}

}  // namespace velquin::wayland
