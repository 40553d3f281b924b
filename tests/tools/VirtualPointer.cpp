// A pointer for a compositor that has none: a wlroots compositor started
// without input devices gives its seat no pointer, and its clients then get
// no pointer events at all, not even from the compositor's own cursor
// commands. This client makes a virtual pointer on the seat and keeps it
// there until it is ended (SIGTERM, or the compositor going away); with an
// argument "DX,DY" it also moves the pointer by that much, once, on start.
// It says "ready" on standard output once the compositor has the device.
#include <wayland-client.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

wl_seat* seat = nullptr;
zwlr_virtual_pointer_manager_v1* manager = nullptr;
volatile std::sig_atomic_t ended = 0;

void announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (!seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {announced, withdrawn};

}  // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_pointer: cannot reach the compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!seat || !manager) {
        std::fprintf(stderr, "virtual_pointer: the compositor offers no %s\n", seat ? "virtual pointer" : "seat");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    if (argc > 1) {
        double dx = 0, dy = 0;
        if (std::sscanf(argv[1], "%lf,%lf", &dx, &dy) != 2) {
            std::fprintf(stderr, "virtual_pointer: the motion is DX,DY, not %s\n", argv[1]);
            return 2;
        }
        zwlr_virtual_pointer_v1_motion(pointer, 0, wl_fixed_from_double(dx), wl_fixed_from_double(dy));
        zwlr_virtual_pointer_v1_frame(pointer);
    }
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);

    struct sigaction action = {};
    action.sa_handler = [](int) { ended = 1; };
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    pollfd connection = {wl_display_get_fd(display), POLLIN, 0};
    while (!ended) {
        if (wl_display_flush(display) < 0) break;
        if (poll(&connection, 1, -1) < 0) continue;
        if (wl_display_dispatch(display) < 0) break;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
