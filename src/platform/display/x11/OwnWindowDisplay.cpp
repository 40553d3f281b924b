#include "OwnWindowDisplay.h"

#include <SDL2/SDL_syswm.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>

#include "Crtcs.h"
#include "DesktopCapture.h"
#include "display/shared/InputWait.h"
#include "KeyMapping.h"
#include "MonitorDensity.h"
#include "OrdinaryWindow.h"
#include "base/CodePage1252.h"
#include "display/shared/PixelDensity.h"
#include "gdi/Surface.h"

namespace velquin::x11 {

namespace {

// Xlib reports a failed request to one process-wide handler; it reaches the
// displays (their windows) through this, and gives the handler that was there
// before back when the last of them goes.
std::vector<OwnWindowDisplay*> activeDisplays;
int (*errorsBefore)(::Display*, XErrorEvent*) = nullptr;
bool errorReported = false;

// Xlib's default prints a line of its own before the process ends; the
// platform says in its own words that the display is gone.
extern "C" int quietIoError(::Display*) { return 0; }

void setHints(bool ordinary) {
    // Our own handlers turn the signals into a Shutdown; SDL's would only
    // know SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window needs X11 underneath, whatever SDL_VIDEODRIVER says.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    // No window manager may move, decorate or stack the window below another,
    // unless it is an ordinary window; closing that asks the program, and ends nothing at once.
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, ordinary ? "0" : "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, ordinary ? "0" : "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The server's own blanking and power saving go on as the user set them.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

}  // namespace

// SDL opens a D-Bus connection with the video subsystem, and libdbus keeps
// what it allocated for it until the process ends; the leak checker of
// sanitized builds should not count that as ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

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
    ordinary_ = options.ordinaryWindowTitle.has_value();
    setHints(ordinary_);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    if (!chooseBounds(options, error)) return false;
    Size whole = ordinary_ ? kOrdinaryWindowScreen : Size{bounds_.width(), bounds_.height()};
    std::optional<Size> chosen = options.programScreen;
    if (!chosen && (ordinary_ || options.nativeScreen)) chosen = whole;
    if (ordinary_) bounds_ = ordinaryWindowBounds(*chosen, bounds_);

    window_ = makeWindow(options);
    if (!window_) {
        error = std::string("cannot make the window: ") + SDL_GetError();
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) {
        error = "the window is not an X11 window";
        return false;
    }
    connection_ = info.info.x11.display;
    xWindow_ = info.info.x11.window;
    // The dialogs keep their size on a dense monitor, as --screen=WxH keeps the platform's era.
    Size program = chosen.value_or(shared::screenForFactor(whole, densityFactorUnder(connection_, bounds_)));
    if (program.width > gdi::Surface::kMaxWidth || program.height > gdi::Surface::kMaxHeight) {
        error = "the desktop of " + std::to_string(program.width) + "x" + std::to_string(program.height) +
                " pixels is larger than the platform's screen can be; choose one monitor with --display=N";
        return false;
    }
    scaling_ = shared::ScreenScaling(program, {bounds_.width(), bounds_.height()});
    pointer_ = {program.width / 2, program.height / 2};
    // Another override-redirect window (a notification, a menu) could come up
    // above ours; hearing that we are covered lets the window rise again.
    XWindowAttributes attributes;
    XGetWindowAttributes(connection_, xWindow_, &attributes);
    if (!ordinary_) XSelectInput(connection_, xWindow_, attributes.your_event_mask | VisibilityChangeMask);
    followsScreen_ = !ordinary_;
    if (followsScreen_) {
        // The root window's size is the screen's; RandR tells of monitors that move within it.
        ::Window root = DefaultRootWindow(connection_);
        XWindowAttributes rootAttributes;
        XGetWindowAttributes(connection_, root, &rootAttributes);
        XSelectInput(connection_, root, rootAttributes.your_event_mask | StructureNotifyMask);
        int errorBase = 0;
        if (XRRQueryExtension(connection_, &randrEventBase_, &errorBase)) {
            // SDL listens for outputs on the same connection; the mask is the connection's.
            XRRSelectInput(connection_, root,
                           RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
        } else {
            randrEventBase_ = -1;
        }
        // One monitor chosen: the CRTC that shows it, whose mode may change.
        if (options.monitor) {
            followedCrtc_ = crtcShowing(connection_, bounds_);
            followsScreen_ = followedCrtc_ != 0;
        }
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    previousIoErrorHandler_ = XSetIOErrorHandler(quietIoError);
    XSetIOErrorExitHandler(connection_, onConnectionLost, this);
    // Xlib's default would end the process at the first request for a window
    // that another client destroyed; SDL's own handler hands errors on to it.
    if (activeDisplays.empty()) errorsBefore = XSetErrorHandler(onError);
    activeDisplays.push_back(this);
    receivesErrors_ = true;

    // The picture goes to the window rectangle by rectangle, without waiting
    // for the server to have taken each: SDL's window surface would wait.
    if (!WindowImage::supports(attributes, error)) return false;
    presentation_ = presentationFromEnvironment();
    if (scaling_.identity()) {
        // The program's screen in memory of the process's own (on huge pages,
        // where a steep line's pixels a row apart cost no page walk each),
        // sent as fills or through a strip of rows.
        unscaled_ = std::make_unique<ScaledWindow>(connection_, xWindow_, attributes, program,
                                                   Size{bounds_.width(), bounds_.height()}, presentation_);
        return true;
    }
    picture_ = std::make_unique<WindowImage>(connection_, xWindow_, attributes);
    picture_->resize({bounds_.width(), bounds_.height()});
    fills_ = std::make_unique<WindowFills>(connection_, xWindow_, attributes);
    scaledShown_.emplace(program);
    return true;
}

SDL_Window* OwnWindowDisplay::makeWindow(const WindowDisplayOptions& options) {
    if (ordinary_) return makeOrdinaryWindow(*options.ordinaryWindowTitle, bounds_);
    return SDL_CreateWindow("Velquin", bounds_.left, bounds_.top, bounds_.width(), bounds_.height(),
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                SDL_WINDOW_SKIP_TASKBAR);
}

bool OwnWindowDisplay::chooseBounds(const WindowDisplayOptions& options, std::string& error) {
    if (options.ordinaryWindowTitle) return usableArea(options.monitor, bounds_, error);
    int count = SDL_GetNumVideoDisplays();
    if (count < 1) {
        error = std::string("the display has no monitors: ") + SDL_GetError();
        return false;
    }
    auto boundsOf = [](int index) {
        SDL_Rect r{};
        SDL_GetDisplayBounds(index, &r);
        return Rect{r.x, r.y, r.x + r.w, r.y + r.h};
    };
    if (options.monitor) {
        if (*options.monitor < 0 || *options.monitor >= count) {
            error = "there is no monitor " + std::to_string(*options.monitor) + " (the display has " +
                    std::to_string(count) + ", counted from 0)";
            return false;
        }
        bounds_ = boundsOf(*options.monitor);
        return true;
    }
    bounds_ = {};
    for (int i = 0; i < count; ++i) bounds_ = unite(bounds_, boundsOf(i));
    return true;
}

OwnWindowDisplay::~OwnWindowDisplay() {
    if (!lost_) {
        // Their memory and drawing state belong to the connection that SDL closes.
        picture_.reset();
        fills_.reset();
        unscaled_.reset();
        if (window_) closeWindow();
    }
    // With the server gone (before the window closed, or while it did),
    // closing would make Xlib end the process through SDL's other
    // connections; the process is about to end anyway.
    if (lost_) {
        giveErrorsBack();
        return;
    }
    if (receivesErrors_) {
        // The errors of what went to a window already destroyed come back
        // here, before SDL gives the handling back to Xlib's default.
        XSync(connection_, False);
        giveErrorsBack();
    }
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (connection_) XSetIOErrorHandler(previousIoErrorHandler_);
}

uint64_t OwnWindowDisplay::now() {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
}

InputEvent OwnWindowDisplay::lostEvent() {
    InputEvent event;
    event.kind = InputEvent::Kind::DisplayLost;
    return event;
}

void OwnWindowDisplay::onConnectionLost(::Display*, void* self) {
    // Returning leaves the connection marked dead instead of ending the
    // process; from here on Xlib does nothing more with it.
    static_cast<OwnWindowDisplay*>(self)->lost_ = true;
}

void OwnWindowDisplay::giveErrorsBack() {
    if (!receivesErrors_) return;
    receivesErrors_ = false;
    activeDisplays.erase(std::find(activeDisplays.begin(), activeDisplays.end(), this));
    if (activeDisplays.empty()) XSetErrorHandler(errorsBefore);
}

int OwnWindowDisplay::onError(::Display*, XErrorEvent* error) {
    for (OwnWindowDisplay* display : activeDisplays)
        if (display->takesError(*error)) return 0;
    if (!errorReported) {
        errorReported = true;
        std::fprintf(stderr, "zarn4olv: the X server refused a request (error %d, request %d); the run goes on\n",
                     int(error->error_code), int(error->request_code));
    }
    return 0;
}

bool OwnWindowDisplay::takesError(const XErrorEvent& error) {
    // Requests already on their way when another client destroyed the window
    // fail; the DestroyNotify that tells of it may come after their errors.
    bool aboutTheWindow = error.resourceid == xWindow_ && (error.error_code == BadWindow ||
                                                           error.error_code == BadDrawable);
    if (aboutTheWindow) gone_ = true;
    return gone_;
}

void OwnWindowDisplay::queue(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    pending_.push_back(event);
}

// The message loop asks for input several times a frame, and SDL's reading
// of the queues costs a few system calls each time, also when nothing came;
// one poll tells whether anything did. SDL still reads at least every
// kPumpInterval, for the events it holds back to deliver later.
bool OwnWindowDisplay::anythingToRead() {
    const uint64_t time = now();
    if (!lastPump_ || time - *lastPump_ >= kPumpInterval || XEventsQueued(connection_, QueuedAlready) > 0 ||
        SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        lastPump_ = time;
        return true;
    }
    pollfd waits[2] = {{ConnectionNumber(connection_), POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
    if (poll(waits, 2, 0) == 0) return false;
    lastPump_ = time;
    return true;
}

std::optional<InputEvent> OwnWindowDisplay::pollInput() {
    if (lost_) return lostEvent();
    if (pending_.empty() && !anythingToRead()) return std::nullopt;
    if (signals_.take()) queue(InputEvent::Kind::Shutdown);
    SDL_Event event;
    while (pending_.empty() && !lost_ && !gone_ && SDL_PollEvent(&event)) translate(event);
    if (lost_) return lostEvent();
    if (screenChanged_ && !gone_) followScreen();
    if (gone_ && !goneAnnounced_) {
        goneAnnounced_ = true;
        InputEvent windowLost;
        windowLost.kind = InputEvent::Kind::WindowLost;
        return windowLost;
    }
    if (pending_.empty()) return std::nullopt;
    InputEvent next = pending_.front();
    pending_.pop_front();
    return next;
}

std::optional<InputEvent> OwnWindowDisplay::waitForInput(std::optional<uint64_t> deadline) {
    return shared::waitForInput(*this, ConnectionNumber(connection_), signals_.fd(), deadline);
}

void OwnWindowDisplay::translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        pointerAt(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        MouseButton button;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT: button = MouseButton::Left; break;
        case SDL_BUTTON_RIGHT: button = MouseButton::Right; break;
        case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; break;
        default: return;
        }
        pointerAt(event.button.x, event.button.y);
        InputEvent press;
        press.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        press.button = button;
        press.x = pointer_.x;
        press.y = pointer_.y;
        pending_.push_back(press);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        InputEvent key;
        key.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        key.virtualKey = virtualKeyOf(event.key.keysym);
        pending_.push_back(key);
        break;
    }
    case SDL_TEXTINPUT:
        for (char byte : cp1252::fromUtf8(event.text.text)) {
            if (comesFromItsKey(static_cast<unsigned char>(byte))) continue;
            InputEvent character;
            character.kind = InputEvent::Kind::Character;
            character.character = static_cast<BYTE>(byte);
            pending_.push_back(character);
        }
        break;
    case SDL_SYSWMEVENT: {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == xWindow_) gone_ = true;
        if (gone_) break;
        noticeScreenChange(x);
        if (x.type == VisibilityNotify && x.xvisibility.state != VisibilityUnobscured) {
            XRaiseWindow(connection_, xWindow_);
        }
        break;
    }
    case SDL_QUIT:
        if (!ordinary_) queue(InputEvent::Kind::Shutdown);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            queue(ordinary_ ? InputEvent::Kind::CloseRequested : InputEvent::Kind::Shutdown);
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED && shown_) exposed();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) repaintAll_ = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            regrab();
        break;
    default:
        break;
    }
}

void OwnWindowDisplay::noticeScreenChange(const XEvent& event) {
    if (!followsScreen_) return;
    bool rootChanged = event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(connection_);
    bool monitorsChanged = randrEventBase_ >= 0 && (event.type == randrEventBase_ + RRScreenChangeNotify ||
                                                    event.type == randrEventBase_ + RRNotify);
    if (rootChanged || monitorsChanged) screenChanged_ = true;
}

std::optional<Rect> OwnWindowDisplay::coveredArea() {
    if (followedCrtc_) return crtcArea(connection_, followedCrtc_);
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(connection_, DefaultRootWindow(connection_), &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    return Rect{0, 0, int(width), int(height)};
}

// The window covers the screen again: the root window's rectangle, which
// holds every monitor, or the chosen monitor's. The program's screen cannot
// change its size while the program runs, so only its scaling into the
// window changes. A monitor switched off leaves the window where it was.
void OwnWindowDisplay::followScreen() {
    screenChanged_ = false;
    std::optional<Rect> area = coveredArea();
    if (!area || *area == bounds_ || area->empty()) return;
    const Rect screen = *area;
    bounds_ = screen;
    Size size{screen.width(), screen.height()};
    XMoveResizeWindow(connection_, xWindow_, screen.left, screen.top, unsigned(size.width), unsigned(size.height));
    scaling_ = shared::ScreenScaling(scaling_.program(), size);
    // Where the program's screen lives in the process's own memory it stays
    // there; only its scaling into the window changes.
    if (unscaled_)
        unscaled_->resize(size);
    else
        picture_->resize(size);
    repaintAll_ = true;
    // The confinement is the window's; taken again, the pointer grab holds the new extent.
    if (pointerGrabbed_) {
        XUngrabPointer(connection_, CurrentTime);
        pointerGrabbed_ = false;
        grab();
    }
    XFlush(connection_);
}

void OwnWindowDisplay::pointerAt(int windowX, int windowY) {
    Point position = scaling_.toProgram({windowX, windowY});
    if (position == pointer_) return;
    pointer_ = position;
    InputEvent move;
    move.kind = InputEvent::Kind::PointerMove;
    move.x = position.x;
    move.y = position.y;
    pending_.push_back(move);
}

void OwnWindowDisplay::present(gdi::Surface& screen) {
    if (lost_ || gone_) return;
    gdi::Surface::Changes changes = screen.takeChanges();
    bool everything = repaintAll_;
    if (!shown_ || repaintAll_) changes = {{screen.bounds()}, {}};
    repaintAll_ = false;
    if (!changes.empty()) upload(screen, changes, everything);
    if (!shown_) show();
    if (wantsInput_ && !holdsInput()) grab();
}

void OwnWindowDisplay::upload(const gdi::Surface& screen, const gdi::Surface::Changes& changes, bool everything) {
    if (unscaled_) {
        if (!shown_ || everything) {
            unscaled_->takeAll(screen);
            if (shown_) unscaled_->showAll();
        } else if (!unscaled_->present(screen, changes)) {
            return;
        }
        if (shown_) XFlush(connection_);
        return;
    }
    sent_.clear();
    if (everything) {
        scaledShown_->takeAll(screen);
        scaledShown_->drawAll(scaling_, picture_->rows());
        sent_.push_back({0, 0, bounds_.width(), bounds_.height()});
    } else {
        scaledShown_->update(screen, changes, scaling_, picture_->rows(), sent_);
    }
    if (!shown_ || sent_.empty()) return;
    if (everything || !sendAsFills(*fills_, presentation_, screen, changes, scaling_, sent_)) picture_->put(sent_);
    XFlush(connection_);
}

// Unscaled, the program draws straight into the pixels the window is sent from.
uint32_t* OwnWindowDisplay::screenMemory() { return unscaled_ ? unscaled_->programPixels() : nullptr; }

// The picture of the window's size holds what the window shows and goes
// again as it is. The program's screen lent to the platform goes by the next
// present, which the event brings about at once, so that a display wrapped
// around this one adds what it draws then.
void OwnWindowDisplay::exposed() {
    if (!unscaled_) return putAll();
    if (!repaintAll_) queue(InputEvent::Kind::Exposed);
    repaintAll_ = true;
}

void OwnWindowDisplay::putAll() {
    if (unscaled_) {
        unscaled_->showAll();
        XFlush(connection_);
        return;
    }
    picture_->put({0, 0, picture_->size().width, picture_->size().height});
    XFlush(connection_);
}

void OwnWindowDisplay::show() {
    shown_ = true;
    if (ordinary_) {
        // The pointer stays where the person has it; the window is one among others.
        if (!mapWindow()) return;
        SDL_ShowWindow(window_);
        SDL_SetWindowInputFocus(window_);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    // The platform's pointer starts where the program's screen says (its
    // centre); the real one is put there and given back at the end.
    SDL_GetGlobalMouseState(&userPointer_.x, &userPointer_.y);
    Point at = scaling_.toDisplay(pointer_);
    SDL_WarpMouseGlobal(bounds_.left + at.x, bounds_.top + at.y);
    if (!mapWindow()) return;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
    putAll();
}

void OwnWindowDisplay::grab() {
    if (gone_) return;
    if (!keyboardGrabbed_) {
        keyboardGrabbed_ =
            XGrabKeyboard(connection_, xWindow_, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    }
    if (!pointerGrabbed_) {
        // Confined to the window, so that the pointer cannot reach a monitor
        // the window does not cover.
        unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        pointerGrabbed_ = XGrabPointer(connection_, xWindow_, True, mask, GrabModeAsync, GrabModeAsync, xWindow_,
                                       None, CurrentTime) == GrabSuccess;
    }
}

void OwnWindowDisplay::regrab() {
    // SDL lets go of the keyboard and the pointer whenever its window gains
    // or loses the focus, since it keeps only grabs that it took itself (and
    // another program may move the focus while we hold the keyboard).
    keyboardGrabbed_ = false;
    pointerGrabbed_ = false;
    if (wantsInput_ && shown_) grab();
}

void OwnWindowDisplay::closeWindow() {
    releaseGrabs();
    SDL_ShowCursor(SDL_ENABLE);
    if (shown_ && !ordinary_ && !lost_) SDL_WarpMouseGlobal(userPointer_.x, userPointer_.y);
    // SDL hides a window before it destroys it and waits for its UnmapNotify,
    // which a window already destroyed never sends and a connection that
    // died meanwhile never reads: Xlib would go round that wait for ever, at
    // full speed. One put in front of the queue ends the wait; the real one,
    // where it comes, finds no window to go to.
    putBack(UnmapNotify);
    SDL_DestroyWindow(window_);
}

// SDL shows a window that is not yet mapped by mapping it and waiting for its
// MapNotify, a wait that a connection dying meanwhile turns into the same
// endless loop as at closing. The window is mapped here, in a wait that ends
// (also when a window manager never maps it), and one MapNotify put in front
// of the queue ends SDL's wait, where it still waits, at once; a real one
// that comes later only tells SDL again that the window shows.
bool OwnWindowDisplay::mapWindow() {
    XMapRaised(connection_, xWindow_);
    XFlush(connection_);
    const uint64_t end = now() + kMapWait;
    XEvent event;
    while (!lost_) {
        if (XCheckTypedWindowEvent(connection_, xWindow_, MapNotify, &event)) {
            // SDL's own reading of it tells the program's window that it shows.
            XPutBackEvent(connection_, &event);
            break;
        }
        const uint64_t time = now();
        if (time >= end) break;
        pollfd wait{ConnectionNumber(connection_), POLLIN, 0};
        poll(&wait, 1, int(end - time));
    }
    if (lost_) return false;
    putBack(MapNotify);
    return true;
}

void OwnWindowDisplay::putBack(int type) {
    XEvent event{};
    event.type = type;
    event.xany.display = connection_;
    // SDL's waits look at the window that was mapped or unmapped.
    if (type == MapNotify) {
        event.xmap.event = xWindow_;
        event.xmap.window = xWindow_;
    } else {
        assert(type == UnmapNotify);
        event.xunmap.event = xWindow_;
        event.xunmap.window = xWindow_;
    }
    XPutBackEvent(connection_, &event);
}

void OwnWindowDisplay::releaseGrabs() {
    if (keyboardGrabbed_) XUngrabKeyboard(connection_, CurrentTime);
    if (pointerGrabbed_) XUngrabPointer(connection_, CurrentTime);
    // Synchronously, so that the input is free for others when this returns.
    if (keyboardGrabbed_ || pointerGrabbed_) XSync(connection_, False);
    keyboardGrabbed_ = false;
    pointerGrabbed_ = false;
}

void OwnWindowDisplay::movePointer(int x, int y) {
    if (lost_ || gone_) return;
    pointer_ = {x, y};
    Point at = scaling_.toDisplay(pointer_);
    if (ordinary_)
        SDL_WarpMouseInWindow(window_, at.x, at.y);
    else
        SDL_WarpMouseGlobal(bounds_.left + at.x, bounds_.top + at.y);
}

void OwnWindowDisplay::showPointer(bool visible) {
    if (lost_ || gone_) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void OwnWindowDisplay::captureInput(bool capture) {
    // An ordinary window shares the keyboard and the pointer with the others.
    wantsInput_ = capture && !ordinary_;
    if (lost_) return;
    if (!wantsInput_) {
        releaseGrabs();
    } else if (shown_) {
        grab();
    }
}

void OwnWindowDisplay::beep() {
    if (lost_) return;
    XBell(connection_, 0);
    XFlush(connection_);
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
    return captureRootWindow(connection_, {bounds_.left, bounds_.top}, scaling_, screen, reason);
}

}  // namespace velquin::x11
