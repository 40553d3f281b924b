#include "WaylandDisplay.h"

#include <algorithm>
#include <cstdio>
#include <wayland-client.h>

#include "DamageMerge.h"
#include "Dispatch.h"
#include "ScreenCopy.h"
#include "display/shared/InputWait.h"
#include "display/shared/MonitorAreas.h"
#include "gdi/Surface.h"

namespace velquin::wayland {

namespace {

// The program's screen of an ordinary window when none is asked for, as on X11.
constexpr Size kOrdinaryWindowScreen{640, 480};
// Long enough for a compositor under load to configure every surface.
constexpr int kConfigureTimeoutMs = 5000;

}  // namespace

std::unique_ptr<WaylandDisplay> WaylandDisplay::open(const WindowDisplayOptions& options, std::string& error) {
    std::unique_ptr<WaylandDisplay> display(new WaylandDisplay());
    if (!display->start(options, error)) return nullptr;
    return display;
}

bool WaylandDisplay::start(const WindowDisplayOptions& options, std::string& error) {
    if (!connection_.open(error)) return false;
    display_ = connection_.display();
    globals_.outputsChanged = [this] { outputsChanged_ = true; };
    globals_.outputRemoved = [this](Output& output) {
        surfaces_.dropFor(output);
        arrangeAgain_ = true;
    };
    globals_.seatBound = [this](wl_seat* seat) { seat_.listen(seat); };
    if (!globals_.bind(display_, error)) return false;
    const SurfaceRole role = options.ordinaryWindowTitle ? SurfaceRole::Ordinary
                             : globals_.layerShell       ? SurfaceRole::Layer
                                                         : SurfaceRole::FullScreen;
    surfaces_.choose(role, options.monitor, options.ordinaryWindowTitle.value_or(""));
    if (role == SurfaceRole::Ordinary) seat_.showPointer(true, true);
    if (role != SurfaceRole::Layer && !globals_.wmBase) {
        error = "the compositor offers no shell for an ordinary window";
        return false;
    }
    if (!chooseProgramScreen(options, error)) return false;
    // A shown surface changed (a size, a scale): the next present lays the
    // picture out again, and the event brings it about at once, since a
    // still dialog presents nothing by itself.
    surfaces_.onChange = [this] {
        if (visible_ && !arrangeAgain_) queue(InputEvent::Kind::Exposed);
        arrangeAgain_ = true;
    };
    surfaces_.onClose = [this] {
        queue(surfaces_.role() == SurfaceRole::Ordinary ? InputEvent::Kind::CloseRequested
                                                        : InputEvent::Kind::Shutdown);
    };
    surfaces_.makeAll();
    outputsChanged_ = false;
    if (!dispatchUntil(
            display_, [this] { return surfaces_.allConfigured(); }, kConfigureTimeoutMs)) {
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
        programMemory_ = scaled_.takeFirst();
        arrange();
    }
    seat_.placePointer(program_, {program_.width / 2, program_.height / 2}, role != SurfaceRole::Ordinary);
    seat_.toProgram = [this](wl_surface* over, double x, double y) -> std::optional<Point> {
        std::optional<size_t> index = surfaces_.find(over);
        if (!index || *index >= layout_.count() || !logical_) return std::nullopt;
        // Surface-local logical pixels, from the output's corner of the box.
        return logical_->toProgram(layout_.inBox(*index, x, y));
    };
    seat_.loadCursor();
    wl_display_flush(display_);
    return true;
}

bool WaylandDisplay::chooseProgramScreen(const WindowDisplayOptions& options, std::string& error) {
    std::vector<Output*> outputs = surfaces_.shownOutputs();
    if (outputs.empty() && options.monitor) {
        size_t count = std::count_if(globals_.outputs.begin(), globals_.outputs.end(),
                                     [](const auto& output) { return output->ready(); });
        error = "there is no monitor " + std::to_string(*options.monitor) + " (the compositor has " +
                std::to_string(count) + ", counted from 0)";
        return false;
    }
    if (outputs.empty() && surfaces_.role() != SurfaceRole::Ordinary) {
        error = "the compositor has no outputs";
        return false;
    }
    Rect box;
    for (Output* output : outputs) box = unite(box, output->logical());
    if (surfaces_.role() == SurfaceRole::Ordinary) {
        program_ = options.programScreen.value_or(kOrdinaryWindowScreen);
        // Twice as big where the output has room for that, as on X11.
        Rect room = outputs.empty() ? Rect{} : outputs.front()->logical();
        int factor = 2 * program_.width <= room.width() && 2 * program_.height <= room.height() ? 2 : 1;
        surfaces_.setWindowSize({program_.width * factor, program_.height * factor});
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

// An output came, changed or went: every output has its surface, and the
// picture is laid out again.
void WaylandDisplay::followOutputs() {
    outputsChanged_ = false;
    if (surfaces_.role() == SurfaceRole::Ordinary) return;
    surfaces_.follow();
    arrangeAgain_ = true;
}

void WaylandDisplay::arrange() {
    arrangeAgain_ = false;
    std::vector<OutputPlace> places = surfaces_.arrange();
    seat_.forgetSurfacesBut([this](wl_surface* over) { return surfaces_.holds(over); });
    std::vector<OutputSurface*> shown;
    for (size_t i = 0; i < places.size(); ++i) shown.push_back(&surfaces_[i]);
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
    // The ordinary window stays sharp where the compositor makes it larger
    // than asked (cage maximizes it): the largest whole factor that fits,
    // centred on black, and on the picture the same area at its scale.
    const Rect whole = surfaces_.role() == SurfaceRole::Ordinary
                           ? shared::ScreenScaling::wholeFactorArea(program_, layout_.logicalSize())
                           : Rect{};
    if (whole.empty())
        logical_.emplace(program_, layout_.logicalSize());
    else
        logical_.emplace(program_, layout_.logicalSize(), whole);
    if (direct) {
        // The platform's screen is what the surfaces show.
        picture_ = programMemory_.get();
        shown_.reset();
        pictureScaling_.reset();
        scaled_.clear();
    } else {
        std::string error;
        picture_ = scaled_.start(globals_.shm, layout_.picture(), error);
        if (!picture_) {
            std::fprintf(stderr, "zarn4olv: %s\n", error.c_str());
            return;
        }
        if (whole.empty())
            pictureScaling_.emplace(program_, layout_.picture());
        else
            pictureScaling_.emplace(program_, layout_.picture(), layout_.toPicture(whole));
        if (!shown_ && (programMemory_ || !pictureScaling_->identity())) shown_.emplace(program_);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const Rect logical = layout_.logicalPart(i);
        shown[i]->setBuffer(picture_->makeBuffer(layout_.part(i)), {logical.width(), logical.height()},
                            layout_.scale());
    }
    repaintAll_ = true;
}

WaylandDisplay::~WaylandDisplay() {
    surfaces_.clear();
    // The seat, the globals and then the connection go, as the members go.
}

uint64_t WaylandDisplay::now() { return clock_.now(); }

// The outputs that show the program's screen; an ordinary window is on one.
std::vector<Rect> WaylandDisplay::monitors() const {
    if (surfaces_.role() == SurfaceRole::Ordinary || !logical_) return Display::monitors();
    std::vector<Rect> outputs;
    for (size_t i = 0; i < layout_.count(); ++i) outputs.push_back(layout_.logicalPart(i));
    return shared::monitorsOnProgram(outputs, *logical_);
}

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

std::optional<InputEvent> WaylandDisplay::pollInput() {
    if (connection_.lost()) return lostEvent();
    if (pending_.empty()) connection_.readEvents(pending_);
    if (connection_.lost()) return lostEvent();
    if (outputsChanged_) followOutputs();
    // A frame that waited for the compositor to let go of a picture.
    if (waitingScreen_ && (!pictureHeld(0) || !pictureHeld(1))) present(*waitingScreen_);
    seat_.keys().repeatUntil(now());
    connection_.flush();
    if (connection_.lost()) return lostEvent();
    return pending_.take();
}

std::optional<InputEvent> WaylandDisplay::waitForInput(std::optional<uint64_t> deadline) {
    for (;;) {
        // A held key repeats on our own clock: the wait ends then too.
        std::optional<uint64_t> wake = deadline;
        if (auto repeat = seat_.keys().nextRepeat()) wake = wake ? std::min(*wake, *repeat) : *repeat;
        if (auto event = shared::waitForInput(*this, connection_.fd(), connection_.signalFd(), wake)) return event;
        if (deadline && now() >= *deadline) return std::nullopt;
    }
}

bool WaylandDisplay::pictureHeld(int picture) const {
    for (size_t i = 0; i < layout_.count(); ++i)
        if (surfaces_[i].holds(picture)) return true;
    return false;
}

// Scaled, the frame is drawn into a picture that the compositor no longer
// reads from; false when it still holds both.
bool WaylandDisplay::choosePicture() {
    if (!shown_) return true;
    ShmPool* chosen = scaled_.choose(
        globals_.shm, [this](int picture) { return pictureHeld(picture); },
        [this](ShmPool& second) {
            for (size_t i = 0; i < layout_.count(); ++i)
                surfaces_[i].setSecondBuffer(second.makeBuffer(layout_.part(i)));
        },
        now());
    if (!chosen) return false;
    picture_ = chosen;
    return true;
}

void WaylandDisplay::present(gdi::Surface& screen) {
    if (connection_.lost()) return;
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
    } else if (picture_->rows().pixels != screen.data() || everything || damageFit_ == DamageFit::Few) {
        // Where the program draws into what the compositor reads, what
        // would be sent only tells the damage, which the other fits take
        // from the changes themselves.
        difference_.update(screen, changes, picture_->rows(), everything);
        sent_ = difference_.rectangles();
    }
    if (shown_) scaled_.drew(sent_);
    const int picture = shown_ ? scaled_.drawn() : 0;
    // What changed, in picture pixels: what was sent, or boxes of the changes themselves.
    std::vector<Rect> changed;
    if (everything || damageFit_ == DamageFit::Few) {
        changed = sent_;
    } else if (damageFit_ == DamageFit::Close) {
        for (const DamageBox& box : changeBoxes(changes, screen.bounds())) changed.push_back(box.area);
    } else {
        changed = changeBands(changes, screen.bounds());
    }
    if (shown_ && !everything && damageFit_ != DamageFit::Few)
        for (Rect& box : changed) box = pictureScaling_->toDisplay(box);
    for (size_t i = 0; i < layout_.count(); ++i) {
        OutputSurface& surface = surfaces_[i];
        for (const Rect& rectangle : surfaceDamage(changed, layout_.part(i), damageFit_, surface.lastDamage()))
            surface.damage(rectangle);
        // Every surface goes over to the picture drawn, changed or not, so
        // that the compositor lets go of the other one.
        surface.commit(picture);
    }
    visible_ = true;
    connection_.flush();
}

void WaylandDisplay::movePointer(int x, int y) { seat_.movePointer(x, y); }

void WaylandDisplay::showPointer(bool visible) { seat_.showPointer(visible, !connection_.lost()); }

// Only while a dialog (the password prompt) is open: a compositor such as
// Mutter asks the person before it grants the inhibitor, and a question at
// every start would come up over the saver. The keys that only wake the
// saver need no inhibitor; the layer surface has the keyboard to itself.
void WaylandDisplay::dialogOverCapture(bool open) {
    // An ordinary window shares the keyboard with the others.
    if (connection_.lost()) return;
    surfaces_.inhibitShortcuts(open && surfaces_.role() != SurfaceRole::Ordinary);
    connection_.flush();
}

bool WaylandDisplay::captureDesktop(gdi::Surface& screen, std::string& reason) {
    if (visible_) {
        reason = "the surfaces already cover the desktop";
        return false;
    }
    if (surfaces_.role() == SurfaceRole::Ordinary || !logical_) {
        reason = "an ordinary window shows no desktop";
        return false;
    }
    if (arrangeAgain_) arrange();
    std::vector<Output*> outputs;
    for (size_t i = 0; i < layout_.count(); ++i) outputs.push_back(surfaces_[i].output());
    return copyOutputs(display_, globals_, outputs, layout_, *logical_, screen, reason);
}

}  // namespace velquin::wayland
