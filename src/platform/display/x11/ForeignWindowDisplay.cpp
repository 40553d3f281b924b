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
    if (!signals_.installed()) {
        error = std::string("cannot install the signal handlers: ") + std::strerror(errno);
        return false;
    }
    x_ = XConnection::open(error);
    if (!x_) return false;
    connection_ = x_->display();

    root_ = target.root;
    window_ = root_ ? DefaultRootWindow(connection_) : ::Window(target.id);
    // The daemon destroys its window when the user comes back, often before
    // the requests already sent for it have reached the server.
    x_->watch(window_);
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
    if (!x_ || lost()) return;
    picture_.reset();
    // The root window shows its own background again, as before the run.
    if (root_ && presented_) XClearWindow(connection_, window_);
}

std::optional<InputEvent> ForeignWindowDisplay::pollInput() {
    if (lost()) return eventOf(InputEvent::Kind::DisplayLost);
    if (readEvents() && signals_.take()) return eventOf(InputEvent::Kind::Shutdown);
    if (lost()) return eventOf(InputEvent::Kind::DisplayLost);
    if (gone() && !goneAnnounced_) {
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

bool ForeignWindowDisplay::readEvents() {
    const bool signalled = x_->readArrived(signals_.fd());
    while (!lost() && XQLength(connection_) > 0) {
        XEvent event;
        XNextEvent(connection_, &event);
        handle(event);
    }
    if (lost() || gone()) return signalled;
    // A burst of size changes is drawn once, at the last size.
    if (newSize_ && *newSize_ != picture_->scaling().display()) {
        picture_->resize(*newSize_);
        exposed_.clear();
        showAllPending_ = true;
    }
    newSize_.reset();
    return signalled;
}

// What was uncovered or resized since the last present, sent from the
// program's screen as it stands during this one.
void ForeignWindowDisplay::showPending() {
    if (showAllPending_)
        picture_->showAll();
    else if (!exposed_.empty())
        picture_->show(exposed_);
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
            if (event.xdestroywindow.window == window_) x_->windowDestroyed();
            break;
        default: break;
    }
}

void ForeignWindowDisplay::present(gdi::Surface& screen) {
    if (lost() || gone()) return;
    const gdi::Surface::Changes changes = screen.takeChanges();
    if (!presented_) {
        picture_->takeAll(screen);
        presented_ = true;
        showAllPending_ = true;
        showPending();
        x_->flush();
        return;
    }
    const bool sent = picture_->present(screen, changes);
    const bool pending = showAllPending_ || !exposed_.empty();
    showPending();
    if (sent || pending) x_->flush();
}

bool ForeignWindowDisplay::captureDesktop(gdi::Surface& screen, std::string& reason) {
    if (presented_) {
        reason = "the window already shows the program";
        return false;
    }
    return captureDaemonDesktop(connection_, window_, attributes_, picture_->scaling(), signals_.fd(), screen, reason);
}

}  // namespace velquin::x11
