// The program's queue: posted messages in order, and the input that has
// come from the display but has not been taken yet. Input becomes a
// message only when it is taken, so it goes to the window that is under the
// pointer, or has the focus, at that moment.
#pragma once

#include <deque>
#include <optional>

#include "base/Geometry.h"
#include "display/Display.h"
#include "windows.h"

namespace velquin::user {

struct InputRecord {
    enum class Kind { PointerMove, ButtonDown, ButtonUp, KeyDown, KeyUp, Character };
    Kind kind = Kind::PointerMove;
    Point point;  // the pointer on the screen when the input happened
    MouseButton button = MouseButton::Left;
    WORD virtualKey = 0;
    BYTE character = 0;
    DWORD time = 0;
};

// GetMessage's filter: one window (or all), and a range of message numbers
// (0 to 0 for all). WM_QUIT passes every filter.
struct MessageFilter {
    HWND window;
    UINT first = 0;
    UINT last = 0;
    bool passes(HWND target, UINT message) const;
};

class MessageQueue {
public:
    void post(const MSG& message) { posted_.push_back(message); }
    // Ahead of everything posted, for a character made from the key just taken.
    void postFirst(const MSG& message) { posted_.push_front(message); }
    std::optional<MSG> takePosted(const MessageFilter& filter);
    bool hasPosted() const { return !posted_.empty(); }
    // Messages for a window that is gone are dropped with it.
    void forgetWindow(HWND window);

    void addInput(const InputRecord& input) { input_.push_back(input); }
    const InputRecord* nextInput() const { return input_.empty() ? nullptr : &input_.front(); }
    void dropNextInput() { input_.pop_front(); }

private:
    std::deque<MSG> posted_;
    std::deque<InputRecord> input_;
};

}  // namespace velquin::user
