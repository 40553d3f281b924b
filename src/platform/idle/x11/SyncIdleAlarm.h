// The X server's idle time: the SYNC extension's system counter IDLETIME,
// which counts the milliseconds since the last input on any device (and
// starts again at `xset s reset` and every other program's
// XResetScreenSaver, as video players call it), watched by alarms. One alarm
// fires when the counter reaches the delay, the other when it falls back
// below it: the server wakes the watcher at those moments only.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>
#include <memory>
#include <string>

#include "idle/IdleSource.h"

namespace velquin::idle {

class SyncIdleAlarm final : public IdleSource {
public:
    ~SyncIdleAlarm() override;

    int prepareWait(short& events) override;
    bool dispatch(short revents, std::string& reason) override;

private:
    friend std::unique_ptr<IdleSource> openSyncIdleAlarm(uint32_t delayMs, std::string& whyNot);
    SyncIdleAlarm(::Display* display, XSyncCounter counter, int eventBase, uint32_t delayMs);
    // Arms the alarm that waits for the next change: the counter reaching
    // the delay while active, falling below it while idle. A comparison, not
    // a transition, so that a change between two alarms still fires at once.
    void armForNextChange();
    static void connectionLost(::Display* display, void* self);

    ::Display* display_;
    XSyncCounter counter_;
    int eventBase_;
    uint32_t delayMs_;
    XSyncAlarm alarm_ = None;
    bool lost_ = false;  // Xlib found the connection ended
};

}  // namespace velquin::idle
