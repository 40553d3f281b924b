// The sd-bus functions that GNOME's idle monitor calls, from libsystemd
// loaded at run time. The saver runs from this same executable and must not
// carry libsystemd and the compression and crypto libraries it brings along;
// only a watcher that asks GNOME loads them.
#pragma once

#include <string>
#include <systemd/sd-bus.h>

namespace velquin::idle {

class SystemdBus {
public:
    // The functions, loaded at the first call and kept for the rest of the
    // process; null, with the reason, where libsystemd or one of them is
    // missing.
    static const SystemdBus* load(std::string& whyNot);

    decltype(&sd_bus_open_user) openUser = nullptr;
    decltype(&sd_bus_flush_close_unref) flushCloseUnref = nullptr;
    decltype(&sd_bus_call_method) callMethod = nullptr;
    decltype(&sd_bus_message_read) messageRead = nullptr;
    decltype(&sd_bus_message_unref) messageUnref = nullptr;
    decltype(&sd_bus_error_free) errorFree = nullptr;
    decltype(&sd_bus_add_match) addMatch = nullptr;
    decltype(&sd_bus_match_signal) matchSignal = nullptr;
    decltype(&sd_bus_slot_unref) slotUnref = nullptr;
    decltype(&sd_bus_get_fd) getFd = nullptr;
    decltype(&sd_bus_get_events) getEvents = nullptr;
    decltype(&sd_bus_process) process = nullptr;

private:
    SystemdBus() = default;
    // Empty when every function was found, else what dlopen or dlsym said.
    std::string resolve();
};

}  // namespace velquin::idle
