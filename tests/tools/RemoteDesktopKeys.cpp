// A keyboard for a Mutter that has none (headless, as the tests start it):
// a session of Mutter's remote-desktop interface on the session bus, whose
// virtual keyboard stays on the seat as a desk's keyboard would (Mutter
// takes it away with the session). On each SIGUSR1 it presses and releases
// in turn the keys listed in the file given (Linux input key codes,
// decimal, separated by blanks) and then says "pressed" on standard output;
// SIGTERM ends it. It says "ready" once the session runs.
#include <systemd/sd-bus.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";

void complain(const char* method, const sd_bus_error& error) {
    std::fprintf(stderr, "remote_desktop_keys: %s: %s\n", method, error.message ? error.message : "failed");
}

bool callPlain(sd_bus* bus, const std::string& path, const char* method, sd_bus_message** reply = nullptr) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::string interface = std::string(kService) + (reply ? "" : ".Session");
    int code = sd_bus_call_method(bus, kService, path.c_str(), interface.c_str(), method, &error, reply, "");
    if (code < 0) complain(method, error);
    sd_bus_error_free(&error);
    return code >= 0;
}

bool key(sd_bus* bus, const std::string& path, uint32_t code, bool pressed) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::string interface = std::string(kService) + ".Session";
    int answer = sd_bus_call_method(bus, kService, path.c_str(), interface.c_str(), "NotifyKeyboardKeycode", &error,
                                    nullptr, "ub", code, int(pressed));
    if (answer < 0) complain("NotifyKeyboardKeycode", error);
    sd_bus_error_free(&error);
    return answer >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: remote_desktop_keys FILE\n");
        return 2;
    }
    sigset_t wanted;
    sigemptyset(&wanted);
    for (int number : {SIGUSR1, SIGTERM, SIGINT}) sigaddset(&wanted, number);
    sigprocmask(SIG_BLOCK, &wanted, nullptr);

    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        std::fprintf(stderr, "remote_desktop_keys: no session bus\n");
        return 1;
    }
    sd_bus_message* created = nullptr;
    const char* session = nullptr;
    if (!callPlain(bus, "/org/gnome/Mutter/RemoteDesktop", "CreateSession", &created) ||
        sd_bus_message_read(created, "o", &session) < 0)
        return 1;
    std::string path = session;
    sd_bus_message_unref(created);
    if (!callPlain(bus, path, "Start")) return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (int number = 0; sigwait(&wanted, &number) == 0 && number == SIGUSR1;) {
        std::ifstream keys(argv[1]);
        for (uint32_t code = 0; keys >> code;)
            if (!key(bus, path, code, true) || !key(bus, path, code, false)) return 1;
        std::puts("pressed");
        std::fflush(stdout);
    }
    callPlain(bus, path, "Stop");
    sd_bus_flush_close_unref(bus);
    return 0;
}
