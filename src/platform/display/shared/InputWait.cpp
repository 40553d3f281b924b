#include "InputWait.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace velquin::shared {

std::optional<InputEvent> waitForInput(velquin::Display& display, int connectionFd, int signalFd,
                                       std::optional<uint64_t> deadline) {
    for (;;) {
        // Polling first empties the display's queues and the events that Xlib
        // has already read off the socket, so poll() below sees all there is.
        if (auto event = display.pollInput()) return event;
        int timeout = -1;
        if (deadline) {
            uint64_t time = display.now();
            if (time >= *deadline) return std::nullopt;
            timeout = int(std::min<uint64_t>(*deadline - time, 1u << 30));
        }
        pollfd waits[2] = {{connectionFd, POLLIN, 0}, {signalFd, POLLIN, 0}};
        if (poll(waits, 2, timeout) < 0 && errno != EINTR) {
            InputEvent lost;
            lost.kind = InputEvent::Kind::DisplayLost;
            return lost;
        }
    }
}

}  // namespace velquin::shared
