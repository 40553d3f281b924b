// Waiting for a window display's input without spinning: what has already
// arrived first, then poll() on the X connection and the shutdown signals
// together until something comes or the deadline passes.
#pragma once

#include <cstdint>
#include <optional>

#include "display/Display.h"

namespace velquin::shared {

// `display` polls its own queues in pollInput() and tells the time in now();
// a poll() that fails reports the display as lost.
std::optional<InputEvent> waitForInput(velquin::Display& display, int connectionFd, int signalFd,
                                       std::optional<uint64_t> deadline);

}  // namespace velquin::shared
