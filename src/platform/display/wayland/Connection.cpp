/*
 * Opens the compositor connection and pumps it without blocking. readEvents() dispatches Wayland
 * events to their listeners and turns signals from the pipe into a Shutdown on the queue, while
 * flush() sends buffered requests. Failures in either end in lose(), whose flag stays set. open()
 * must succeed before the others are called, since they use the display pointer unchecked.
 */
#include "Connection.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <wayland-client.h>

#include "WaylandBackEnd.h"

namespace velquin::wayland {

bool Connection::open(std::string& error) {
    if (!signals_.installed()) {
        error = std::string("cannot install the signal handlers: ") + std::strerror(errno);
        return false;
    }
    if (lacksRuntimeDir()) {
        error =
            "cannot reach the Wayland compositor: WAYLAND_DISPLAY names a socket in XDG_RUNTIME_DIR, "
            "which is not set";
        return false;
    }
    display_ = wl_display_connect(nullptr);
    if (!display_) {
        error = std::string("cannot reach the Wayland compositor: ") + std::strerror(errno);
        return false;
    }
    return true;
}

Connection::~Connection() {
    if (!display_) return;
    // Disconnecting does not send buffered requests, so the last ones, such as destroys, are
    // pushed out first.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

int Connection::fd() const { return wl_display_get_fd(display_); }

void Connection::lose() {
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

void Connection::readEvents(shared::InputQueue& queue) {
    // Events already read into the queue would not make the socket readable, so they are
    // dispatched before poll().
    if (wl_display_dispatch_pending(display_) < 0) return lose();
    pollfd waits[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
    if (poll(waits, 2, 0) <= 0) return;
    if (waits[1].revents && signals_.take()) {
        InputEvent shutdown;
        shutdown.kind = InputEvent::Kind::Shutdown;
        queue.push(shutdown);
    }
    if (!waits[0].revents) return;
    // Nonzero means events are already queued; reading is then skipped and the dispatch below
    // handles them.
    if (wl_display_prepare_read(display_) == 0) {
        if (wl_display_read_events(display_) < 0) return lose();
    }
    if (wl_display_dispatch_pending(display_) < 0) return lose();
}

void Connection::flush() {
    // EAGAIN means the socket is full; the unsent requests stay buffered for a later flush.
    if (!lost_ && wl_display_flush(display_) < 0 && errno != EAGAIN) lose();
}

}  // namespace velquin::wayland
