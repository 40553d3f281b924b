// What a real screen has heard and not yet handed to the platform, oldest
// first: its pollInput() takes from here, and the parts that hear the
// server (the keyboard, the pointer) put here.
#pragma once

#include <deque>
#include <optional>

#include "display/Display.h"

namespace velquin::shared {

class InputQueue {
public:
    void push(const InputEvent& event) { events_.push_back(event); }
    void push(InputEvent::Kind kind) {
        InputEvent event;
        event.kind = kind;
        events_.push_back(event);
    }
    bool empty() const { return events_.empty(); }
    std::optional<InputEvent> take() {
        if (events_.empty()) return std::nullopt;
        InputEvent next = events_.front();
        events_.pop_front();
        return next;
    }

private:
    std::deque<InputEvent> events_;
};

}  // namespace velquin::shared
