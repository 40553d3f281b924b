#include "OwnWindowDisplay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <vector>

#include "DesktopCapture.h"
#include "MonitorDensity.h"
#include "Monitors.h"
#include "OrdinaryWindow.h"
#include "display/shared/InputWait.h"
#include "base/CodePage1252.h"
#include "display/shared/PixelDensity.h"
#include "gdi/Surface.h"

namespace velquin::x11 {

namespace {

InputEvent eventOf(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

}  // namespace

std::unique_ptr<OwnWindowDisplay> OwnWindowDisplay::open(const WindowDisplayOptions& options, std::string& error) {
    std::unique_ptr<OwnWindowDisplay> display(new OwnWindowDisplay());
    if (!display->start(options, error)) return nullptr;
    return display;
}

bool OwnWindowDisplay::start(const WindowDisplayOptions& options, std::string& error) {
    if (!signals_.installed()) {
        error = std::string("cannot install the signal handlers: ") + std::strerror(errno);
        return false;
    }
    role_ = options.ordinaryWindowTitle ? WindowRole::Ordinary : WindowRole::OverEverything;
    x_ = XConnection::open(error);
    if (!x_) return false;
    connection_ = x_->display();
    wmProtocols_ = XInternAtom(connection_, "WM_PROTOCOLS", False);
    wmDeleteWindow_ = XInternAtom(connection_, "WM_DELETE_WINDOW", False);
    if (!chooseBounds(options, error)) return false;
    const bool ordinary = role_ == WindowRole::Ordinary;
    Size whole = ordinary ? kOrdinaryWindowScreen : Size{bounds_.width(), bounds_.height()};
    std::optional<Size> chosen = options.programScreen;
    if (!chosen && (ordinary || options.nativeScreen)) chosen = whole;
    if (ordinary) bounds_ = ordinaryWindowBounds(*chosen, bounds_);
    // The dialogs keep their size on a dense monitor, as --screen=WxH keeps the platform's era.
    Size program = chosen.value_or(shared::screenForFactor(whole, densityFactorUnder(connection_, bounds_)));
    if (program.width > gdi::Surface::kMaxWidth || program.height > gdi::Surface::kMaxHeight) {
        error = "the desktop of " + std::to_string(program.width) + "x" + std::to_string(program.height) +
                " pixels is larger than the platform's screen can be; choose one monitor with --display=N";
        return false;
    }
    pointer_ = {program.width / 2, program.height / 2};
    keyboard_ = std::make_unique<ServerKeyboard>(connection_, pending_);
    if (!keyboard_->start(error)) return false;

    makeWindow(options);
    x_->watch(window_);
    XWindowAttributes attributes;
    XGetWindowAttributes(connection_, window_, &attributes);
    if (!WindowImage::supports(attributes, error)) return false;
    if (overEverything()) {
        grabs_ = std::make_unique<InputGrabs>(connection_, window_);
        follower_ = std::make_unique<ScreenFollower>(connection_,
                                                     options.monitor ? std::optional<Rect>(bounds_) : std::nullopt);
    }
    // The program's screen in memory of the process's own (on huge pages,
    // where a steep line's pixels a row apart cost no page walk each), sent
    // as fills or, scaled where it is scaled, through a strip of rows.
    picture_ = std::make_unique<ScaledWindow>(connection_, window_, attributes, program,
                                              Size{bounds_.width(), bounds_.height()}, presentationFromEnvironment());
    x_->flush();
    return true;
}

bool OwnWindowDisplay::chooseBounds(const WindowDisplayOptions& options, std::string& error) {
    const std::vector<Rect> monitors = monitorAreas(connection_);
    const int count = int(monitors.size());
    const int index = options.monitor.value_or(0);
    if (index < 0 || index >= count) {
        error = "there is no monitor " + std::to_string(index) + " (the display has " + std::to_string(count) +
                ", counted from 0)";
        return false;
    }
    if (role_ == WindowRole::Ordinary) {
        bounds_ = usableArea(connection_, monitors[size_t(index)]);
    } else if (options.monitor) {
        bounds_ = monitors[size_t(index)];
    } else {
        bounds_ = {};
        for (const Rect& monitor : monitors) bounds_ = unite(bounds_, monitor);
    }
    return true;
}

void OwnWindowDisplay::makeWindow(const WindowDisplayOptions& options) {
    XSetWindowAttributes set{};
    // No window manager may move, decorate or stack the window below another,
    // unless it is an ordinary window. Without a background the desktop stays
    // as it is until the first picture covers it.
    set.override_redirect = overEverything();
    set.background_pixmap = None;
    set.border_pixel = 0;
    set.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     ExposureMask | StructureNotifyMask;
    // Another override-redirect window (a notification, a menu) could come up
    // above ours; hearing that we are covered lets the window rise again.
    if (overEverything()) set.event_mask |= VisibilityChangeMask;
    window_ = XCreateWindow(connection_, DefaultRootWindow(connection_), bounds_.left, bounds_.top,
                            unsigned(bounds_.width()), unsigned(bounds_.height()), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect | CWBackPixmap | CWBorderPixel | CWEventMask, &set);
    // Over everything the window speaks no window-manager protocol: no other
    // program may close it or ask it anything.
    if (overEverything())
        XStoreName(connection_, window_, "Velquin");
    else
        describeOrdinaryWindow(connection_, window_, *options.ordinaryWindowTitle, bounds_);
}

OwnWindowDisplay::~OwnWindowDisplay() {
    if (x_ && !lost()) {
        picture_.reset();
        if (desktopCopy_) XFreePixmap(connection_, desktopCopy_);
        if (window_) closeWindow();
        if (hiddenCursor_) XFreeCursor(connection_, hiddenCursor_);
    }
    // Their memory and drawing state belong to the connection, which goes last.
    picture_.reset();
}

bool OwnWindowDisplay::readEvents() {
    const bool queued = XQLength(connection_) > 0;
    if (x_->readArrived(signals_.fd()) && signals_.take()) pending_.push(InputEvent::Kind::Shutdown);
    if (!queued && XQLength(connection_) == 0) return false;
    while (!lost() && !gone() && XQLength(connection_) > 0) {
        XEvent event;
        XNextEvent(connection_, &event);
        handle(event);
    }
    return true;
}

std::optional<InputEvent> OwnWindowDisplay::pollInput() {
    if (lost()) return eventOf(InputEvent::Kind::DisplayLost);
    if (pending_.empty()) readEvents();
    if (lost()) return eventOf(InputEvent::Kind::DisplayLost);
    if (gone() && !goneAnnounced_) {
        goneAnnounced_ = true;
        return eventOf(InputEvent::Kind::WindowLost);
    }
    if (follower_ && !gone())
        if (std::optional<Rect> area = follower_->changed()) followScreen(*area);
    return pending_.take();
}

std::optional<InputEvent> OwnWindowDisplay::waitForInput(std::optional<uint64_t> deadline) {
    return shared::waitForInput(*this, ConnectionNumber(connection_), signals_.fd(), deadline);
}

void OwnWindowDisplay::handle(const XEvent& event) {
    if (keyboard_->handle(event, now())) return;
    if (follower_ && follower_->notices(event)) return;
    switch (event.type) {
        case MotionNotify:
            if (event.xmotion.window == window_) pointerAt(event.xmotion.x, event.xmotion.y);
            break;
        case ButtonPress:
        case ButtonRelease: {
            if (event.xbutton.window != window_) break;
            MouseButton button;
            switch (event.xbutton.button) {
                case Button1: button = MouseButton::Left; break;
                case Button2: button = MouseButton::Middle; break;
                case Button3: button = MouseButton::Right; break;
                default: return;  // the wheel's steps, and buttons the platform has no name for
            }
            pointerAt(event.xbutton.x, event.xbutton.y);
            InputEvent press = eventOf(event.type == ButtonPress ? InputEvent::Kind::ButtonDown
                                                                 : InputEvent::Kind::ButtonUp);
            press.button = button;
            press.x = pointer_.x;
            press.y = pointer_.y;
            pending_.push(press);
            break;
        }
        case Expose:
            if (event.xexpose.window == window_ && event.xexpose.count == 0 && shown_) exposed();
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == window_) x_->windowDestroyed();
            break;
        case UnmapNotify:
            // Only the program takes its window away: another client's unmap is
            // undone at once, and the grabs, which the server let go with it, taken again.
            if (event.xunmap.window == window_ && overEverything() && shown_) {
                XMapRaised(connection_, window_);
                grabs_->forget();
                if (wantsInput_) grabs_->take();
                x_->flush();
            }
            break;
        case VisibilityNotify:
            if (overEverything() && event.xvisibility.window == window_ &&
                event.xvisibility.state != VisibilityUnobscured) {
                XRaiseWindow(connection_, window_);
                x_->flush();
            }
            break;
        case ClientMessage:
            // The window manager's close button: the active window is asked to close.
            // Over everything no protocol is offered, and nobody's message counts.
            if (role_ == WindowRole::Ordinary && event.xclient.window == window_ &&
                event.xclient.message_type == wmProtocols_ && event.xclient.format == 32 &&
                Atom(event.xclient.data.l[0]) == wmDeleteWindow_)
                pending_.push(InputEvent::Kind::CloseRequested);
            break;
        default: break;
    }
}

// The window covers the screen again: the root window's rectangle, which
// holds every monitor, or the chosen monitor's. The program's screen cannot
// change its size while the program runs, so only its scaling into the
// window changes.
void OwnWindowDisplay::followScreen(const Rect& area) {
    if (area == bounds_) return;
    bounds_ = area;
    Size size{area.width(), area.height()};
    XMoveResizeWindow(connection_, window_, area.left, area.top, unsigned(size.width), unsigned(size.height));
    picture_->resize(size);
    repaintAll_ = true;
    grabs_->confineAgain();
    x_->flush();
}

void OwnWindowDisplay::pointerAt(int windowX, int windowY) {
    Point position = scaling().toProgram({windowX, windowY});
    if (position == pointer_) return;
    pointer_ = position;
    InputEvent move = eventOf(InputEvent::Kind::PointerMove);
    move.x = position.x;
    move.y = position.y;
    pending_.push(move);
}

void OwnWindowDisplay::present(gdi::Surface& screen) {
    if (lost() || gone()) return;
    const gdi::Surface::Changes changes = screen.takeChanges();
    if (!shown_) {
        firstShow(screen, changes);
    } else if (repaintAll_) {
        picture_->takeAll(screen);
        picture_->showAll();
        x_->flush();
    } else if (picture_->present(screen, changes)) {
        x_->flush();
    }
    repaintAll_ = false;
    if (wantsInput_ && !lost() && !holdsInput()) grabs_->take();
}

// The window shows the desktop's copy and then the changes since the
// capture, or else the whole picture. A copy of another size than the
// window (the screen changed its size meanwhile) is of no use.
void OwnWindowDisplay::firstShow(const gdi::Surface& screen, const gdi::Surface::Changes& changes) {
    if (desktopCopy_ && repaintAll_) {
        XFreePixmap(connection_, desktopCopy_);
        desktopCopy_ = 0;
    }
    const bool fromCopy = desktopCopy_ != 0;
    if (!fromCopy) picture_->takeAll(screen);
    show();
    if (fromCopy && !lost() && picture_->present(screen, changes)) x_->flush();
}

// The program's screen lent to the platform goes by the next present, which
// the event brings about at once, so that a display wrapped around this one
// adds what it draws then.
void OwnWindowDisplay::exposed() {
    if (!repaintAll_) pending_.push(InputEvent::Kind::Exposed);
    repaintAll_ = true;
}

void OwnWindowDisplay::show() {
    shown_ = true;
    const ::Window root = DefaultRootWindow(connection_);
    if (overEverything()) {
        // The platform's pointer starts where the program's screen says (its
        // centre); the real one is put there and given back at the end.
        ::Window rootReturn = 0, child = 0;
        int windowX = 0, windowY = 0;
        unsigned buttons = 0;
        XQueryPointer(connection_, root, &rootReturn, &child, &userPointer_.x, &userPointer_.y, &windowX, &windowY,
                      &buttons);
        Point at = scaling().toDisplay(pointer_);
        XWarpPointer(connection_, None, root, 0, 0, 0, 0, bounds_.left + at.x, bounds_.top + at.y);
    }
    const bool mapped = mapWindow();
    if (desktopCopy_) {
        if (mapped) {
            // A pixmap is never covered: the copy needs no exposure events.
            const Size size = scaling().display();
            XGCValues values{};
            values.graphics_exposures = False;
            GC gc = XCreateGC(connection_, window_, GCGraphicsExposures, &values);
            XCopyArea(connection_, desktopCopy_, window_, gc, 0, 0, unsigned(size.width), unsigned(size.height), 0, 0);
            XFreeGC(connection_, gc);
        }
        if (!lost()) XFreePixmap(connection_, desktopCopy_);
        desktopCopy_ = 0;
    } else if (mapped) {
        picture_->showAll();
    }
    if (mapped) x_->flush();
}

bool OwnWindowDisplay::mapWindow() {
    // Over everything it goes on top at once; an ordinary window's place
    // among the others is the window manager's to choose.
    if (overEverything())
        XMapRaised(connection_, window_);
    else
        XMapWindow(connection_, window_);
    x_->flush();
    const uint64_t end = now() + kMapWait;
    XEvent event;
    bool mapped = false;
    while (!lost() && !mapped) {
        mapped = XCheckTypedWindowEvent(connection_, window_, MapNotify, &event);
        const uint64_t time = now();
        if (mapped || time >= end) break;
        pollfd wait{ConnectionNumber(connection_), POLLIN, 0};
        poll(&wait, 1, int(end - time));
    }
    if (lost()) return false;
    if (mapped) {
        // The picture sent next covers all of it: the exposures of the
        // mapping, which the server sends after the MapNotify and which are
        // all here once it has answered, add nothing.
        XSync(connection_, False);
        while (XCheckTypedWindowEvent(connection_, window_, Expose, &event)) {
        }
        XSetInputFocus(connection_, window_, RevertToParent, CurrentTime);
    }
    return !lost();
}

void OwnWindowDisplay::closeWindow() {
    if (grabs_) grabs_->release();
    if (shown_ && overEverything())
        XWarpPointer(connection_, None, DefaultRootWindow(connection_), 0, 0, 0, 0, userPointer_.x, userPointer_.y);
    XDestroyWindow(connection_, window_);
    window_ = 0;
}

void OwnWindowDisplay::movePointer(int x, int y) {
    if (lost() || gone()) return;
    pointer_ = {x, y};
    Point at = scaling().toDisplay(pointer_);
    if (overEverything())
        XWarpPointer(connection_, None, DefaultRootWindow(connection_), 0, 0, 0, 0, bounds_.left + at.x,
                     bounds_.top + at.y);
    else
        XWarpPointer(connection_, None, window_, 0, 0, 0, 0, at.x, at.y);
    x_->flush();
}

void OwnWindowDisplay::showPointer(bool visible) {
    if (lost() || gone()) return;
    if (visible) {
        XUndefineCursor(connection_, window_);
    } else {
        if (!hiddenCursor_) {
            // A cursor of one pixel that its mask leaves out.
            static const char nothing[1] = {0};
            Pixmap empty = XCreateBitmapFromData(connection_, window_, nothing, 1, 1);
            XColor black{};
            hiddenCursor_ = XCreatePixmapCursor(connection_, empty, empty, &black, &black, 0, 0);
            XFreePixmap(connection_, empty);
        }
        XDefineCursor(connection_, window_, hiddenCursor_);
    }
    x_->flush();
}

void OwnWindowDisplay::captureInput(bool capture) {
    // An ordinary window shares the keyboard and the pointer with the others.
    wantsInput_ = capture && overEverything();
    if (lost() || !grabs_) return;
    if (!wantsInput_)
        grabs_->release();
    else if (shown_)
        grabs_->take();
}

void OwnWindowDisplay::beep() {
    if (lost()) return;
    XBell(connection_, 0);
    x_->flush();
}

bool OwnWindowDisplay::captureDesktop(gdi::Surface& screen, std::string& reason) {
    if (shown_) {
        reason = "the window already covers the desktop";
        return false;
    }
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(connection_, "XWAYLAND", &opcode, &event, &error)) {
        reason = "the desktop is a Wayland session, whose picture X11 clients cannot read";
        return false;
    }
    // Unscaled into the window's own memory, the picture comes from a copy
    // that the server keeps for the window to show at once: a 4K desktop's
    // 33 MB are then not sent back through the strip at the start.
    if (scaling().identity() && screen.data() == picture_->programPixels()) {
        if (Pixmap copy = copyOfRootArea(connection_, bounds_)) {
            const int number = DefaultScreen(connection_);
            if (!capturePixmap(connection_, copy, DefaultVisual(connection_, number), DefaultDepth(connection_, number),
                               scaling(), screen, reason)) {
                XFreePixmap(connection_, copy);
                return false;
            }
            if (desktopCopy_) XFreePixmap(connection_, desktopCopy_);
            desktopCopy_ = copy;
            // What the window will be sent is only what is drawn after this.
            screen.takeChanges();
            return true;
        }
    }
    return captureRootWindow(connection_, {bounds_.left, bounds_.top}, scaling(), screen, reason);
}

}  // namespace velquin::x11
