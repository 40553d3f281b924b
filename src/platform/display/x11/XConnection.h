// A display's connection to the X server, and the one place where X errors
// go. Xlib reports a failed request to one process-wide handler, whose
// default ends the process: here an error goes to the trap set on its
// connection, if there is one (for requests that may fail as a matter of
// course); else to the connection, which takes the errors of requests for
// its window once another client has destroyed it (they were on their way
// before the DestroyNotify that tells of it); anything else is reported
// once, and the run goes on. A connection that the server drops is marked
// lost instead of Xlib ending the process.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace velquin::x11 {

class XConnection {
public:
    // Whether DISPLAY names a server that answers. The connection made to
    // ask is kept for the next open(): a server resets when its last client
    // leaves, and one that only the saver uses (an Xvfb of its own) would
    // be resetting, and refuse it, when the display connects again at once.
    static bool serverAnswers();
    // The display that DISPLAY names (the one serverAnswers() kept, if it
    // asked of the same DISPLAY); null with the reason.
    static std::unique_ptr<XConnection> open(std::string& error);
    // The errors still on their way come back first, while they are still routed here.
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    ::Display* display() const { return display_; }
    int fd() const { return ConnectionNumber(display_); }
    // The server went away; from then on Xlib sends nothing more.
    bool lost() const { return lost_; }

    // Sends the requests made since the last flush, if any: Xlib's flush
    // reads the socket twice even when it has nothing to send, and the
    // message loop asks for input several times a frame.
    void flush();
    // Flushes, then reads what the server sent if poll() says something
    // came, so that XQLength() counts every event that has arrived; no read
    // finds nothing. Whether otherFd (the signals' pipe) is readable too.
    bool readArrived(int otherFd);

    // The window whose failed requests mean that another client destroyed it.
    void watch(::Window window) { window_ = window; }
    // It was destroyed: told by a failed request, or by the caller (its DestroyNotify).
    bool windowGone() const { return gone_; }
    void windowDestroyed() { gone_ = true; }

private:
    explicit XConnection(::Display* display);
    friend int routeError(::Display*, XErrorEvent*);
    bool takes(const XErrorEvent& error);
    static void onLost(::Display*, void* self);

    ::Display* display_;
    unsigned long flushedBefore_ = 0;  // NextRequest() at the last flush
    ::Window window_ = 0;
    bool gone_ = false;
    bool lost_ = false;
};

// While it exists, the errors of requests on its connection are noted here
// instead of going on: for requests that may fail as a matter of course
// (reading the root window's picture, attaching shared memory over a network).
class XErrorTrap {
public:
    explicit XErrorTrap(::Display* connection);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // The code of the last error of the requests made since the trap was set, or 0.
    int error();
    // The same for the requests the server has answered so far (those
    // before a reply that came), without a round trip of its own.
    int errorSoFar() const { return error_; }

private:
    friend int routeError(::Display*, XErrorEvent*);
    ::Display* connection_;
    int error_ = 0;
};

}  // namespace velquin::x11
