// A keyboard for a KWin that has none (its virtual back end, as the tests
// start it): KWin's org_kde_kwin_fake_input, which KWin offers only to a
// program whose desktop entry names it (X-KDE-Wayland-Interfaces), as
// KDE's own remote-input tools have. The device stays on the seat as a
// desk's keyboard would. On each SIGUSR1 it presses and releases in turn
// the keys listed in the file given (Linux input key codes, decimal,
// separated by blanks) and then says "pressed" on standard output; SIGTERM
// ends it. It says "ready" once KWin has taken the device.
#include <wayland-client.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "fake-input-client-protocol.h"

namespace {

org_kde_kwin_fake_input* fakeInput = nullptr;

void announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    // keyboard_key came with the fourth version.
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {announced, withdrawn};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_input_keys FILE\n");
        return 2;
    }
    sigset_t wanted;
    sigemptyset(&wanted);
    for (int number : {SIGUSR1, SIGTERM, SIGINT}) sigaddset(&wanted, number);
    sigprocmask(SIG_BLOCK, &wanted, nullptr);

    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "fake_input_keys: cannot reach the compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!fakeInput) {
        std::fprintf(stderr, "fake_input_keys: the compositor offers this program no org_kde_kwin_fake_input 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "Velquin tests", "Types as a person at the keyboard");
    if (wl_display_roundtrip(display) < 0) return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (int number = 0; sigwait(&wanted, &number) == 0 && number == SIGUSR1;) {
        std::ifstream keys(argv[1]);
        for (uint32_t code = 0; keys >> code;) {
            org_kde_kwin_fake_input_keyboard_key(fakeInput, code, WL_KEYBOARD_KEY_STATE_PRESSED);
            org_kde_kwin_fake_input_keyboard_key(fakeInput, code, WL_KEYBOARD_KEY_STATE_RELEASED);
        }
        if (wl_display_roundtrip(display) < 0) return 1;
        std::puts("pressed");
        std::fflush(stdout);
    }
    org_kde_kwin_fake_input_destroy(fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
