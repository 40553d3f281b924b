// GNOME's session manager as far as idle inhibitors go, for a Mutter that
// runs without GNOME: org.gnome.SessionManager on the session bus with
// Inhibit, Uninhibit, IsInhibited, the InhibitedActions property (which
// Mutter watches to hold back its idle watches) and the InhibitorAdded and
// InhibitorRemoved signals. An inhibitor goes when its caller leaves the
// bus, as GNOME's do. It says "ready" once it owns the name.
//
// With --inhibit it is the other side, a program that keeps the desktop
// awake as a video player does: it asks for an idle inhibitor, says "ready"
// once it holds one, and lets it go when it is ended (SIGTERM).
#include <systemd/sd-bus.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr const char* kName = "org.gnome.SessionManager";
constexpr const char* kPath = "/org/gnome/SessionManager";
constexpr uint32_t kInhibitIdle = 8;

struct Inhibitor {
    std::string owner;  // the caller's unique name on the bus
    uint32_t flags;
};

std::map<uint32_t, Inhibitor> inhibitors;
uint32_t lastCookie = 0;

uint32_t inhibitedActions() {
    uint32_t actions = 0;
    for (const auto& [cookie, inhibitor] : inhibitors) actions |= inhibitor.flags;
    return actions;
}

std::string inhibitorPath(uint32_t cookie) { return std::string(kPath) + "/Inhibitor" + std::to_string(cookie); }

void changed(sd_bus* bus, uint32_t cookie, const char* signal) {
    sd_bus_emit_signal(bus, kPath, kName, signal, "o", inhibitorPath(cookie).c_str());
    sd_bus_emit_properties_changed(bus, kPath, kName, "InhibitedActions", nullptr);
}

int inhibit(sd_bus_message* call, void*, sd_bus_error*) {
    const char* application = nullptr;
    const char* reason = nullptr;
    uint32_t toplevel = 0, flags = 0;
    if (int code = sd_bus_message_read(call, "susu", &application, &toplevel, &reason, &flags); code < 0) return code;
    uint32_t cookie = ++lastCookie;
    inhibitors[cookie] = {sd_bus_message_get_sender(call), flags};
    int code = sd_bus_reply_method_return(call, "u", cookie);
    changed(sd_bus_message_get_bus(call), cookie, "InhibitorAdded");
    return code;
}

int uninhibit(sd_bus_message* call, void*, sd_bus_error* error) {
    uint32_t cookie = 0;
    if (int code = sd_bus_message_read(call, "u", &cookie); code < 0) return code;
    if (!inhibitors.erase(cookie))
        return sd_bus_error_set(error, "org.gnome.SessionManager.GeneralError", "Unable to uninhibit: Invalid cookie");
    int code = sd_bus_reply_method_return(call, "");
    changed(sd_bus_message_get_bus(call), cookie, "InhibitorRemoved");
    return code;
}

int isInhibited(sd_bus_message* call, void*, sd_bus_error*) {
    uint32_t flags = 0;
    if (int code = sd_bus_message_read(call, "u", &flags); code < 0) return code;
    return sd_bus_reply_method_return(call, "b", int((inhibitedActions() & flags) != 0));
}

int readActions(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "u", inhibitedActions());
}

// A caller that left the bus takes its inhibitors with it.
int ownerChanged(sd_bus_message* message, void*, sd_bus_error*) {
    const char* name = nullptr;
    const char* before = nullptr;
    const char* after = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &before, &after) < 0 || *after) return 0;
    for (auto at = inhibitors.begin(); at != inhibitors.end();) {
        if (at->second.owner != name) {
            ++at;
            continue;
        }
        uint32_t cookie = at->first;
        at = inhibitors.erase(at);
        changed(sd_bus_message_get_bus(message), cookie, "InhibitorRemoved");
    }
    return 0;
}

const sd_bus_vtable kManager[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Inhibit", "susu", "u", inhibit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Uninhibit", "u", "", uninhibit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("IsInhibited", "u", "b", isInhibited, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("InhibitedActions", "u", readActions, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_SIGNAL("InhibitorAdded", "o", 0),
    SD_BUS_SIGNAL("InhibitorRemoved", "o", 0),
    SD_BUS_VTABLE_END,
};

void ready() {
    std::puts("ready");
    std::fflush(stdout);
}

int serve(sd_bus* bus) {
    if (sd_bus_add_object_vtable(bus, nullptr, kPath, kName, kManager, nullptr) < 0 ||
        sd_bus_match_signal(bus, nullptr, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "NameOwnerChanged", ownerChanged, nullptr) < 0 ||
        sd_bus_request_name(bus, kName, 0) < 0) {
        std::fprintf(stderr, "gnome_session_manager: cannot own %s\n", kName);
        return 1;
    }
    ready();
    for (;;) {
        int code = sd_bus_process(bus, nullptr);
        if (code < 0) return 1;
        if (code == 0 && sd_bus_wait(bus, UINT64_MAX) < 0) return 1;
    }
}

int holdInhibitor(sd_bus* bus) {
    sigset_t ending;
    sigemptyset(&ending);
    for (int number : {SIGTERM, SIGINT}) sigaddset(&ending, number);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus, kName, kPath, kName, "Inhibit", &error, &reply, "susu", "velquin-video", 0u,
                           "A video plays", kInhibitIdle) < 0) {
        std::fprintf(stderr, "gnome_session_manager: Inhibit: %s\n", error.message ? error.message : "failed");
        return 1;
    }
    sd_bus_message_unref(reply);
    ready();
    int number = 0;
    sigwait(&ending, &number);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool inhibitor = argc == 2 && std::strcmp(argv[1], "--inhibit") == 0;
    if (argc > 2 || (argc == 2 && !inhibitor)) {
        std::fprintf(stderr, "usage: gnome_session_manager [--inhibit]\n");
        return 2;
    }
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        std::fprintf(stderr, "gnome_session_manager: no session bus\n");
        return 1;
    }
    int status = inhibitor ? holdInhibitor(bus) : serve(bus);
    sd_bus_flush_close_unref(bus);
    return status;
}
