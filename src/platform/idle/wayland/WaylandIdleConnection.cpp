/*
 * Opens the compositor connection for a subclass and keeps it going. connect() binds the seat and
 * the wanted global; the subclass then creates its notification and calls answered() again. After
 * that prepareWait() supplies the descriptor and events to poll, and dispatch() reads what came,
 * which runs the subclass's listener.
 */
#include "WaylandIdleConnection.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace velquin::idle {

WaylandIdleConnection::~WaylandIdleConnection() {
    // Each is null where connect() stopped early. The display goes last, since the proxies belong
    // to it.
    if (seat_) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(seat_));
    if (notifier_) wl_proxy_destroy(static_cast<wl_proxy*>(notifier_));
    if (registry_) wl_registry_destroy(registry_);
    if (display_) wl_display_disconnect(display_);
}

void WaylandIdleConnection::global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* self = static_cast<WaylandIdleConnection*>(data);
    // Version 1 of each is all the watcher uses; the first seat is the desktop's.
    if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
        self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!self->notifier_ && std::strcmp(interface, self->wanted_->name) == 0)
        self->notifier_ = wl_registry_bind(registry, name, self->wanted_, 1);
}

bool WaylandIdleConnection::connect(const wl_interface& notifier, std::string& whyNot) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // Checked here because libwayland would otherwise fall back to a default socket name.
    if (!name || !*name) {
        whyNot = "WAYLAND_DISPLAY is not set";
        return false;
    }
    display_ = wl_display_connect(nullptr);
    if (!display_) {
        whyNot = std::string("WAYLAND_DISPLAY=") + name + " reaches no compositor";
        return false;
    }
    wanted_ = &notifier;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The compositor announces its globals before it answers this roundtrip, so global() has seen
    // them all; it reads wanted_, which must be set by now.
    if (!answered(whyNot)) return false;
    if (!notifier_ || !seat_) {
        whyNot = std::string("the compositor offers no ") + (notifier_ ? "seat" : notifier.name);
        return false;
    }
    return true;
}

bool WaylandIdleConnection::answered(std::string& whyNot) {
    if (wl_display_roundtrip(display_) >= 0) return true;
    whyNot = "the compositor closed the connection";
    return false;
}

int WaylandIdleConnection::prepareWait(short& events) {
    // What an earlier read queued, then what is still to be sent.
    wl_display_dispatch_pending(display_);
    // Without this, requests could stay in the client's buffer while the caller sleeps.
    wl_display_flush(display_);
    events = POLLIN;
    return wl_display_get_fd(display_);
}

bool WaylandIdleConnection::dispatch(short revents, std::string& reason) {
    // A hangup counts as the end even when POLLIN is set with it.
    bool ended = (revents & (POLLHUP | POLLERR)) != 0;
    // Readable: wl_display_dispatch reads without waiting.
    if (!ended && (revents & POLLIN)) ended = wl_display_dispatch(display_) < 0;
    if (ended) reason = "the compositor closed the connection";
    return !ended;
}

}  // namespace velquin::idle
