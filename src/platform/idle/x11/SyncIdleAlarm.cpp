#include "SyncIdleAlarm.h"

#include "idle/IdleSources.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace velquin::idle {

namespace {

XSyncCounter findIdleCounter(::Display* display) {
    int count = 0;
    XSyncSystemCounter* counters = XSyncListSystemCounters(display, &count);
    XSyncCounter found = None;
    for (int i = 0; i < count && found == None; ++i)
        if (std::strcmp(counters[i].name, "IDLETIME") == 0) found = counters[i].counter;
    if (counters) XSyncFreeSystemCounterList(counters);
    return found;
}

XSyncValue syncValue(uint32_t value) {
    XSyncValue result;
    XSyncIntToValue(&result, int(value));
    return result;
}

// Xlib's default would say so on standard error and end the process; the
// watcher says it in its own words and ends the saver first.
extern "C" int idleSourceQuietIoError(::Display*) { return 0; }

}  // namespace

std::unique_ptr<IdleSource> openSyncIdleAlarm(uint32_t delayMs, std::string& whyNot) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        whyNot = "DISPLAY is not set";
        return nullptr;
    }
    ::Display* display = XOpenDisplay(name);
    if (!display) {
        whyNot = std::string("DISPLAY=") + name + " reaches no X server";
        return nullptr;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    XSyncCounter counter = None;
    if (XSyncQueryExtension(display, &eventBase, &errorBase) && XSyncInitialize(display, &major, &minor))
        counter = findIdleCounter(display);
    if (counter == None) {
        XCloseDisplay(display);
        whyNot = std::string("the X server at ") + name + " has no SYNC idle counter";
        return nullptr;
    }
    return std::unique_ptr<IdleSource>(new SyncIdleAlarm(display, counter, eventBase, delayMs));
}

SyncIdleAlarm::SyncIdleAlarm(::Display* display, XSyncCounter counter, int eventBase, uint32_t delayMs)
    : display_(display), counter_(counter), eventBase_(eventBase), delayMs_(delayMs) {
    XSetIOErrorHandler(idleSourceQuietIoError);
    XSetIOErrorExitHandler(display_, connectionLost, this);
    armForNextChange();
}

SyncIdleAlarm::~SyncIdleAlarm() {
    if (alarm_ != None && !lost_) XSyncDestroyAlarm(display_, alarm_);
    XCloseDisplay(display_);
}

void SyncIdleAlarm::connectionLost(::Display*, void* self) {
    // Returning leaves the connection marked dead instead of ending the
    // process; from here on Xlib does nothing more with it.
    static_cast<SyncIdleAlarm*>(self)->lost_ = true;
}

void SyncIdleAlarm::armForNextChange() {
    XSyncAlarmAttributes attributes = {};
    attributes.trigger.counter = counter_;
    attributes.trigger.value_type = XSyncAbsolute;
    // Idle: the counter at least the delay; active again: at most one below it.
    attributes.trigger.test_type = idle_ ? XSyncNegativeComparison : XSyncPositiveComparison;
    attributes.trigger.wait_value = syncValue(idle_ ? delayMs_ - 1 : delayMs_);
    // No delta: the alarm fires once and waits to be armed again.
    attributes.delta = syncValue(0);
    attributes.events = True;
    unsigned long mask = XSyncCACounter | XSyncCAValueType | XSyncCATestType | XSyncCAValue | XSyncCADelta |
                         XSyncCAEvents;
    if (alarm_ == None)
        alarm_ = XSyncCreateAlarm(display_, mask, &attributes);
    else
        XSyncChangeAlarm(display_, alarm_, mask, &attributes);
}

int SyncIdleAlarm::prepareWait(short& events) {
    XFlush(display_);
    events = POLLIN;
    return ConnectionNumber(display_);
}

bool SyncIdleAlarm::dispatch(short revents, std::string& reason) {
    while (!lost_ && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != eventBase_ + XSyncAlarmNotify) continue;
        const auto& notify = reinterpret_cast<const XSyncAlarmNotifyEvent&>(event);
        if (notify.alarm != alarm_ || notify.state == XSyncAlarmDestroyed) continue;
        idle_ = !idle_;
        armForNextChange();
    }
    if (lost_ || (revents & (POLLHUP | POLLERR))) {
        reason = "the X server closed the connection";
        return false;
    }
    return true;
}

}  // namespace velquin::idle
