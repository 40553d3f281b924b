#include "XConnection.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <poll.h>
#include <string>
#include <utility>
#include <vector>

#include "base/MessageText.h"

namespace velquin::x11 {

namespace {

std::vector<XConnection*> connections;
std::vector<XErrorTrap*> traps;  // the innermost last
int (*handlerBefore)(::Display*, XErrorEvent*) = nullptr;
int (*ioHandlerBefore)(::Display*) = nullptr;
bool errorReported = false;

// Xlib's default prints a line of its own before the process ends; the
// platform says in its own words that the display is gone.
extern "C" int quietIoError(::Display*) { return 0; }

}  // namespace

int routeError(::Display* display, XErrorEvent* error) {
    for (auto trap = traps.rbegin(); trap != traps.rend(); ++trap) {
        if ((*trap)->connection_ != display) continue;
        (*trap)->error_ = error->error_code;
        return 0;
    }
    for (XConnection* connection : connections)
        if (connection->display_ == display && connection->takes(*error)) return 0;
    if (!errorReported) {
        errorReported = true;
        std::fprintf(stderr, "zarn4olv: the X server refused a request (error %d, request %d); the run goes on\n",
                     int(error->error_code), int(error->request_code));
    }
    return 0;
}

namespace {

extern "C" int onXError(::Display* display, XErrorEvent* error) { return routeError(display, error); }

// The handlers are the program's while a connection or a trap needs them.
void takeHandlers() {
    if (!connections.empty() || !traps.empty()) return;
    handlerBefore = XSetErrorHandler(onXError);
    ioHandlerBefore = XSetIOErrorHandler(quietIoError);
}

void giveHandlersBack() {
    if (!connections.empty() || !traps.empty()) return;
    XSetErrorHandler(handlerBefore);
    XSetIOErrorHandler(ioHandlerBefore);
}

// The connection serverAnswers() made, and the DISPLAY it was made for.
::Display* asked = nullptr;
std::string askedName;

// The kept connection where DISPLAY still names its server, else null; one
// kept for another DISPLAY is closed.
::Display* takeAsked() {
    const char* name = std::getenv("DISPLAY");
    ::Display* kept = std::exchange(asked, nullptr);
    if (kept && name && askedName == name) return kept;
    if (kept) XCloseDisplay(kept);
    return nullptr;
}

}  // namespace

bool XConnection::serverAnswers() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    if (asked && askedName == name) return true;
    if (asked) XCloseDisplay(asked);  // made for another DISPLAY
    asked = XOpenDisplay(name);
    if (!asked) return false;
    askedName = name;
    return true;
}

std::unique_ptr<XConnection> XConnection::open(std::string& error) {
    ::Display* display = takeAsked();
    if (!display) display = XOpenDisplay(nullptr);
    if (!display) {
        error = "cannot open the display " + quoteForMessage(XDisplayName(nullptr));
        return nullptr;
    }
    return std::unique_ptr<XConnection>(new XConnection(display));
}

XConnection::XConnection(::Display* display) : display_(display) {
    takeHandlers();
    connections.push_back(this);
    XSetIOErrorExitHandler(display_, onLost, this);
}

XConnection::~XConnection() {
    if (!lost_) XSync(display_, False);
    connections.erase(std::find(connections.begin(), connections.end(), this));
    // A connection that died is only freed: Xlib sends nothing more on it.
    XCloseDisplay(display_);
    giveHandlersBack();
}

void XConnection::flush() {
    if (lost_ || NextRequest(display_) == flushedBefore_) return;
    XFlush(display_);
    flushedBefore_ = NextRequest(display_);
}

bool XConnection::readArrived(int otherFd) {
    flush();
    pollfd waits[2] = {{ConnectionNumber(display_), POLLIN, 0}, {otherFd, POLLIN, 0}};
    if (lost_ || poll(waits, 2, 0) <= 0) return false;
    // Xlib reads all the socket holds; a closed connection ends up in onLost().
    if (waits[0].revents) XEventsQueued(display_, QueuedAfterReading);
    return waits[1].revents != 0;
}

void XConnection::onLost(::Display*, void* self) {
    // Returning leaves the connection marked dead instead of ending the
    // process; from here on Xlib does nothing more with it.
    static_cast<XConnection*>(self)->lost_ = true;
}

bool XConnection::takes(const XErrorEvent& error) {
    const bool aboutTheWindow = window_ && error.resourceid == window_ &&
                                (error.error_code == BadWindow || error.error_code == BadDrawable);
    if (aboutTheWindow) gone_ = true;
    return gone_;
}

XErrorTrap::XErrorTrap(::Display* connection) : connection_(connection) {
    // Errors of requests made before the trap go where they belong.
    XSync(connection_, False);
    takeHandlers();
    traps.push_back(this);
}

XErrorTrap::~XErrorTrap() {
    XSync(connection_, False);
    traps.erase(std::find(traps.begin(), traps.end(), this));
    giveHandlersBack();
}

int XErrorTrap::error() {
    XSync(connection_, False);
    return error_;
}

}  // namespace velquin::x11
