/*
 * Waits for a condition by alternating between dispatching queued events and sleeping in poll for
 * the time that is left. Each successful prepare_read is paired with one read_events or
 * cancel_read, whichever way the loop goes on.
 */
#include "Dispatch.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <wayland-client.h>

namespace velquin::wayland {

bool dispatchUntil(wl_display* display, const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (wl_display_dispatch_pending(display) < 0) return false;
        if (done()) return true;
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) return false;
        }
        // The dispatch just above may have met the condition; sleeping now could wait for an event
        // that has already been handled.
        if (done()) {
            wl_display_cancel_read(display);
            return true;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd wait{wl_display_get_fd(display), POLLIN, 0};
        // Less than a whole millisecond left counts as 0, a timeout.
        const int ready = left.count() > 0 ? poll(&wait, 1, int(left.count())) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR) continue;
            return false;
        }
        if (wl_display_read_events(display) < 0) return false;
    }
}

}  // namespace velquin::wayland
