// What tells the idle watcher that the desktop has had no input for a while:
// one back end for each way a session offers it (a Wayland protocol, GNOME's
// idle monitor on the session bus, the X server's idle counter). Each sits on
// one connection that the watcher's poll() waits on with its other
// descriptors, so that nothing runs while nothing happens.
#pragma once

#include <cstdint>
#include <string>

namespace velquin::idle {

class IdleSource {
public:
    virtual ~IdleSource() = default;

    // The descriptor to wait on and the events that matter now; called
    // before every wait, so that requests still queued go out first.
    virtual int prepareWait(short& events) = 0;
    // Reads what came on the descriptor. False when the connection has
    // ended (the session's display or bus went away); reason says how.
    [[nodiscard]] virtual bool dispatch(short revents, std::string& reason) = 0;

    // True from the moment the desktop has had no input for the delay until
    // the next input. Where the session counts idle inhibitors itself (the
    // Wayland compositors) an inhibited desktop is never idle.
    bool idle() const { return idle_; }
    // Whether a program asks the session to keep the desktop from going idle
    // at this moment, where the source itself does not count that.
    virtual bool inhibited() { return false; }

protected:
    bool idle_ = false;
};

}  // namespace velquin::idle
