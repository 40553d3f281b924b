#include "MutterIdleMonitor.h"

#include "idle/IdleSources.h"

#include <cstring>
#include <poll.h>
#include <string_view>

namespace velquin::idle {

namespace {

constexpr const char* kMonitorName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kMonitorPath = "/org/gnome/Mutter/IdleMonitor/Core";
// GsmInhibitorFlag: "inhibit the session being marked as idle".
constexpr uint32_t kInhibitIdle = 8;

// Frees a call's answer and error at the end of the scope.
struct CallResult {
    explicit CallResult(const SystemdBus& sd) : sd(sd) {}
    ~CallResult() {
        sd.messageUnref(reply);
        sd.errorFree(&error);
    }
    const SystemdBus& sd;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
};

std::string describe(const sd_bus_error& error, int code) {
    if (error.message) return error.message;
    return std::strerror(-code);
}

}  // namespace

uint32_t MutterIdleMonitor::watchId(int code, sd_bus_message* reply, sd_bus_error& error, const char* method,
                                    std::string& why) const {
    uint32_t id = 0;
    if (code >= 0 && sd_.messageRead(reply, "u", &id) < 0) id = 0;
    if (!id) why = std::string(kMonitorName) + "." + method + " failed: " + describe(error, code);
    return id;
}

std::unique_ptr<IdleSource> openMutterIdleMonitor(uint32_t delayMs, std::string& whyNot) {
    const SystemdBus* sd = SystemdBus::load(whyNot);
    if (!sd) return nullptr;
    std::unique_ptr<MutterIdleMonitor> source(new MutterIdleMonitor(*sd));
    if (int code = sd->openUser(&source->bus_); code < 0) {
        source->bus_ = nullptr;
        whyNot = "no session bus (" + std::string(std::strerror(-code)) + ")";
        return nullptr;
    }
    // Asked first, since a call to a name without an owner may start a
    // program that the bus knows to own it.
    int hasOwner = 0;
    {
        CallResult call(*sd);
        int code = sd->callMethod(source->bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", &call.error, &call.reply, "s", kMonitorName);
        if (code < 0 || sd->messageRead(call.reply, "b", &hasOwner) < 0) hasOwner = 0;
    }
    if (!hasOwner) {
        whyNot = std::string("nothing on the session bus is ") + kMonitorName;
        return nullptr;
    }
    std::string ownerMatch = std::string(
                                 "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',"
                                 "arg0='") +
                             kMonitorName + "'";
    if (sd->addMatch(source->bus_, &source->owner_, ownerMatch.c_str(), MutterIdleMonitor::ownerChanged, source.get()) <
            0 ||
        sd->matchSignal(source->bus_, &source->fired_, kMonitorName, kMonitorPath, kMonitorName, "WatchFired",
                        MutterIdleMonitor::watchFired, source.get()) < 0) {
        whyNot = std::string("the session bus does not pass on ") + kMonitorName + "'s signals";
        return nullptr;
    }
    CallResult call(*sd);
    int code = sd->callMethod(source->bus_, kMonitorName, kMonitorPath, kMonitorName, "AddIdleWatch", &call.error,
                              &call.reply, "t", uint64_t(delayMs));
    source->idleWatch_ = source->watchId(code, call.reply, call.error, "AddIdleWatch", whyNot);
    if (!source->idleWatch_) return nullptr;
    return source;
}

MutterIdleMonitor::~MutterIdleMonitor() {
    sd_.slotUnref(fired_);
    sd_.slotUnref(owner_);
    // Mutter drops a client's watches when it leaves the bus.
    sd_.flushCloseUnref(bus_);
}

int MutterIdleMonitor::watchFired(sd_bus_message* message, void* data, sd_bus_error*) {
    auto* self = static_cast<MutterIdleMonitor*>(data);
    uint32_t id = 0;
    if (self->sd_.messageRead(message, "u", &id) < 0) return 0;
    // The user-active watch is asked for after the signals are handled: no call from inside sd_bus_process.
    if (id == self->idleWatch_ && !self->idle_) {
        self->idle_ = true;
        self->watchWanted_ = true;
    } else if (id == self->activeWatch_ && self->activeWatch_) {
        self->activeWatch_ = 0;
        self->idle_ = false;
    }
    return 0;
}

int MutterIdleMonitor::ownerChanged(sd_bus_message* message, void* data, sd_bus_error*) {
    auto* self = static_cast<MutterIdleMonitor*>(data);
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (self->sd_.messageRead(message, "sss", &name, &oldOwner, &newOwner) < 0) return 0;
    if (newOwner && !*newOwner) self->monitorLeft_ = true;
    return 0;
}

bool MutterIdleMonitor::processQueued() {
    for (;;) {
        int code = 0;
        while ((code = sd_.process(bus_, nullptr)) > 0) {
        }
        if (code < 0) {
            ended_ = "the session bus closed the connection";
            return false;
        }
        if (monitorLeft_) {
            ended_ = std::string(kMonitorName) + " left the session bus";
            return false;
        }
        if (!watchWanted_) return true;
        // It fires once, at the next input. Signals that come with the answer are handled in the next round.
        watchWanted_ = false;
        CallResult call(sd_);
        int answer = sd_.callMethod(bus_, kMonitorName, kMonitorPath, kMonitorName, "AddUserActiveWatch", &call.error,
                                    &call.reply, "");
        activeWatch_ = watchId(answer, call.reply, call.error, "AddUserActiveWatch", ended_);
        if (!activeWatch_) return false;
    }
}

int MutterIdleMonitor::prepareWait(short& events) {
    // Signals that came with the answer of a call wait in sd-bus's queue, not on the socket.
    processQueued();
    int wanted = sd_.getEvents(bus_);
    events = short(wanted > 0 ? wanted : POLLIN);
    return sd_.getFd(bus_);
}

bool MutterIdleMonitor::dispatch(short, std::string& reason) {
    if (ended_.empty()) processQueued();
    reason = ended_;
    return ended_.empty();
}

bool MutterIdleMonitor::inhibited() {
    // Without GNOME's session manager (a bare Mutter) nothing is inhibited.
    CallResult call(sd_);
    int answer = 0;
    int code = sd_.callMethod(bus_, "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
                              "IsInhibited", &call.error, &call.reply, "u", kInhibitIdle);
    if (code < 0 || sd_.messageRead(call.reply, "b", &answer) < 0) return false;
    return answer != 0;
}

}  // namespace velquin::idle
