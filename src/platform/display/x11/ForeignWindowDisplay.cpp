#include "ForeignWindowDisplay.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "DaemonDesktop.h"
#include "base/MessageText.h"
#include "display/shared/InputWait.h"
#include "gdi/Surface.h"

namespace velquin::x11 {

namespace {

// Xlib reports a failed request to one process-wide handler; it reaches the
// display through this.
ForeignWindowDisplay* activeDisplay = nullptr;

// Xlib's default prints a line of its own before the process ends; the
// platform says in its own words that the display is gone.
extern "C" int ignoreLostConnection(::Display*) { return 0; }

std::string hex(unsigned long id) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

InputEvent eventOf(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

}  // namespace

Size daemonWindowScreen(Size window) {
    constexpr int kFewestRows = 480, kMostRows = 720;
    int factor = std::max(1, (window.height + kMostRows - 1) / kMostRows);
    if (factor > 1 && window.height / factor < kFewestRows) --factor;
    return {std::max(1, window.width / factor), std::max(1, window.height / factor)};
}

std::unique_ptr<ForeignWindowDisplay> ForeignWindowDisplay::open(const ForeignWindow& target,
                                                                 std::optional<Size> programScreen, bool nativeScreen,
                                                                 std::string& error) {
    std::unique_ptr<ForeignWindowDisplay> display(
        new ForeignWindowDisplay(programScreen.value_or(Size{}), nativeScreen));
    if (!display->start(target, error)) return nullptr;
    return display;
}

bool ForeignWindowDisplay::start(const ForeignWindow& target, std::string& error) {
    assert(!activeDisplay && "one foreign window a process");
    if (!signals_.installed()) {
        error = std::string("cannot install the signal handlers: ") + std::strerror(errno);
        return false;
    }
    connection_ = XOpenDisplay(nullptr);
    if (!connection_) {
        error = "cannot open the display " + quoteForMessage(XDisplayName(nullptr));
        return false;
    }
    activeDisplay = this;
    previousErrorHandler_ = XSetErrorHandler(onError);
    previousIoErrorHandler_ = XSetIOErrorHandler(ignoreLostConnection);
    XSetIOErrorExitHandler(connection_, onConnectionLost, this);

    root_ = target.root;
    window_ = root_ ? DefaultRootWindow(connection_) : ::Window(target.id);
    if (!XGetWindowAttributes(connection_, window_, &attributes_)) {
        error = "there is no window " + hex(window_);
        return false;
    }
    if (!WindowImage::supports(attributes_, error)) return false;
    Size window{attributes_.width, attributes_.height};
    if (program_ == Size{}) program_ = native_ ? window : daemonWindowScreen(window);
    if (program_.width > gdi::Surface::kMaxWidth || program_.height > gdi::Surface::kMaxHeight) {
        error = "the window of " + std::to_string(program_.width) + "x" + std::to_string(program_.height) +
                " pixels is larger than the platform's screen can be; choose a smaller one with --screen=WxH";
        return false;
    }
    // Several clients may hear of a window's size and its destruction; only
    // its owner may take its clicks and keys, which are the daemon's anyway.
    XSelectInput(connection_, window_, StructureNotifyMask | ExposureMask);
    picture_ = std::make_unique<ScaledWindow>(connection_, window_, attributes_, program_, window,
                                              presentationFromEnvironment());
    // A window that went away meanwhile is known from here on.
    XSync(connection_, False);
    return true;
}

ForeignWindowDisplay::~ForeignWindowDisplay() {
    // With the server gone, closing would make Xlib end the process.
    if (lost_) return;
    if (connection_) {
        picture_.reset();
        // The root window shows its own background again, as before the run.
        if (root_ && presented_) XClearWindow(connection_, window_);
        XCloseDisplay(connection_);
    }
    if (activeDisplay == this) {
        XSetErrorHandler(previousErrorHandler_);
        XSetIOErrorHandler(previousIoErrorHandler_);
        activeDisplay = nullptr;
    }
}

uint64_t ForeignWindowDisplay::now() {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
}

int ForeignWindowDisplay::onError(::Display*, XErrorEvent* error) {
    if (activeDisplay) activeDisplay->noteError(*error);
    return 0;
}

void ForeignWindowDisplay::noteError(const XErrorEvent& error) {
    // The daemon destroys its window when the user comes back, often before
    // the requests already sent for it have reached the server.
    bool aboutTheWindow = error.resourceid == window_ &&
                          (error.error_code == BadWindow || error.error_code == BadDrawable);
    if (aboutTheWindow || gone_) {
        gone_ = true;
        return;
    }
    if (errorReported_) return;
    errorReported_ = true;
    std::fprintf(stderr, "zarn4olv: the X server refused a request (error %d, request %d); the run goes on\n",
                 int(error.error_code), int(error.request_code));
}

void ForeignWindowDisplay::onConnectionLost(::Display*, void* self) {
    // Returning leaves the connection marked dead instead of ending the
    // process; from here on Xlib does nothing more with it.
    static_cast<ForeignWindowDisplay*>(self)->lost_ = true;
}

std::optional<InputEvent> ForeignWindowDisplay::pollInput() {
    if (lost_) return eventOf(InputEvent::Kind::DisplayLost);
    if (signals_.take()) return eventOf(InputEvent::Kind::Shutdown);
    readEvents();
    if (lost_) return eventOf(InputEvent::Kind::DisplayLost);
    if (gone_ && !goneAnnounced_) {
        goneAnnounced_ = true;
        return eventOf(InputEvent::Kind::Shutdown);
    }
    if (presented_ && (showAllPending_ || !exposed_.empty()) && !exposeAnnounced_) {
        exposeAnnounced_ = true;
        return eventOf(InputEvent::Kind::Exposed);
    }
    return std::nullopt;
}

std::optional<InputEvent> ForeignWindowDisplay::waitForInput(std::optional<uint64_t> deadline) {
    return shared::waitForInput(*this, ConnectionNumber(connection_), signals_.fd(), deadline);
}

void ForeignWindowDisplay::readEvents() {
    while (!lost_ && XPending(connection_) > 0) {
        XEvent event;
        XNextEvent(connection_, &event);
        handle(event);
    }
    if (lost_ || gone_) return;
    // A burst of size changes is drawn once, at the last size.
    if (newSize_ && *newSize_ != picture_->scaling().display()) {
        picture_->resize(*newSize_);
        exposed_.clear();
        showAllPending_ = true;
    }
    newSize_.reset();
}

// What was uncovered or resized since the last present, sent from the
// program's screen as it stands during this one.
void ForeignWindowDisplay::showPending() {
    if (showAllPending_) picture_->showAll();
    else if (!exposed_.empty()) picture_->show(exposed_);
    showAllPending_ = false;
    exposed_.clear();
    exposeAnnounced_ = false;
}

void ForeignWindowDisplay::handle(const XEvent& event) {
    switch (event.type) {
    case ConfigureNotify:
        if (event.xconfigure.window == window_) newSize_ = Size{event.xconfigure.width, event.xconfigure.height};
        break;
    case Expose:
        if (event.xexpose.window == window_) {
            const XExposeEvent& e = event.xexpose;
            exposed_.push_back({e.x, e.y, e.x + e.width, e.y + e.height});
        }
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == window_) gone_ = true;
        break;
    default:
        break;
    }
}

void ForeignWindowDisplay::present(gdi::Surface& screen) {
    if (lost_ || gone_) return;
    const gdi::Surface::Changes changes = screen.takeChanges();
    if (!presented_) {
        picture_->takeAll(screen);
        presented_ = true;
        showAllPending_ = true;
        showPending();
        XFlush(connection_);
        return;
    }
    const bool sent = picture_->present(screen, changes);
    const bool pending = showAllPending_ || !exposed_.empty();
    showPending();
    if (sent || pending) XFlush(connection_);
}

bool ForeignWindowDisplay::captureDesktop(gdi::Surface& screen, std::string& reason) {
    if (presented_) {
        reason = "the window already shows the program";
        return false;
    }
    return captureDaemonDesktop(connection_, window_, attributes_, picture_->scaling(), signals_.fd(), screen, reason);
}

}  // namespace velquin::x11
