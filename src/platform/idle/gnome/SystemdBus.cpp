#include "SystemdBus.h"

#include <dlfcn.h>

namespace velquin::idle {

namespace {

// The soname that libsystemd0 installs: the interface of the header above.
constexpr const char* kLibrary = "libsystemd.so.0";

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const SystemdBus* SystemdBus::load(std::string& whyNot) {
    // Once: the watcher opens the source again each time GNOME's monitor
    // comes back, and unloading it in between would gain nothing.
    static SystemdBus bus;
    static const std::string failure = bus.resolve();
    if (!failure.empty()) {
        whyNot = "cannot load sd-bus (" + failure + ")";
        return nullptr;
    }
    return &bus;
}

std::string SystemdBus::resolve() {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) return dlerror();
    bool found = find(library, "sd_bus_open_user", openUser) &&
                 find(library, "sd_bus_flush_close_unref", flushCloseUnref) &&
                 find(library, "sd_bus_call_method", callMethod) && find(library, "sd_bus_message_read", messageRead) &&
                 find(library, "sd_bus_message_unref", messageUnref) && find(library, "sd_bus_error_free", errorFree) &&
                 find(library, "sd_bus_add_match", addMatch) && find(library, "sd_bus_match_signal", matchSignal) &&
                 find(library, "sd_bus_slot_unref", slotUnref) && find(library, "sd_bus_get_fd", getFd) &&
                 find(library, "sd_bus_get_events", getEvents) && find(library, "sd_bus_process", process);
    if (found) return {};
    std::string missing = dlerror();
    dlclose(library);
    return missing;
}

}  // namespace velquin::idle
