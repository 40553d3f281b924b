// The connection to the compositor, and the signals that end the run beside
// it: what the display reads without waiting, what it sends, and the one
// place that knows the connection is gone (a protocol error of ours gets a
// line of its own beside the platform's). Closed after everything made through it.
#pragma once

#include <string>

#include "display/Display.h"
#include "display/shared/InputQueue.h"
#include "display/shared/ShutdownSignals.h"

struct wl_display;

namespace velquin::wayland {

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects to the compositor that WAYLAND_DISPLAY names; false with the reason.
    bool open(std::string& error);
    wl_display* display() const { return display_; }
    int fd() const;
    int signalFd() const { return signals_.fd(); }
    bool lost() const { return lost_; }

    // What the compositor and the signals have sent by now, without waiting:
    // the message loop asks several times a frame, and one poll() tells
    // whether anything came at all. A signal queues a Shutdown.
    void readEvents(shared::InputQueue& queue);
    // Sends what is queued; a connection that fails is lost.
    void flush();
    void lose();

private:
    shared::ShutdownSignals signals_;
    wl_display* display_ = nullptr;
    bool lost_ = false;
};

}  // namespace velquin::wayland
