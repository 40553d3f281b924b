// A program that keeps the desktop from going idle, as a video playing in a
// browser does: a small window of its own (a compositor honours an idle
// inhibitor only while its surface shows) with zwp_idle_inhibitor_v1 on its
// surface, held until it is ended (SIGTERM). It says "ready" on standard
// output once the window shows and the inhibitor is made.
#include <wayland-client.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Side of the square window in pixels. At four bytes a pixel a row takes 256 bytes and the whole
// buffer 16384.
constexpr int kSize = 64;

// These four stay null unless the registry announces the matching interface, so main checks them
// all after its first round trip and before it uses any.
wl_compositor* compositor = nullptr;
wl_shm* shm = nullptr;
xdg_wm_base* windows = nullptr;
zwp_idle_inhibit_manager_v1* inhibitors = nullptr;
// Turns true at the first configure. xdg-shell forbids attaching a buffer before that, so main
// waits for it.
bool configured = false;
// Written by the signal handler, hence the type; closing the window sets it too, and either way
// main's last loop stops.
volatile std::sig_atomic_t ended = 0;

void announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        windows = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
        inhibitors = static_cast<zwp_idle_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}
void withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {announced, withdrawn};

// A compositor may take a client that leaves pings unanswered for a hung one.
void ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener baseListener = {ping};

// The acknowledgement has to go out before the commit that brings the first buffer; main makes
// that commit only after this has run.
void surfaceConfigure(void*, xdg_surface* surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    configured = true;
}
const xdg_surface_listener surfaceListener = {surfaceConfigure};

// The proposed size is ignored: the window keeps the size of its buffer.
void toplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void toplevelClose(void*, xdg_toplevel*) { ended = 1; }
// The two null entries belong to events of later xdg_wm_base versions. Since announced binds
// version 1, they are not sent.
const xdg_toplevel_listener toplevelListener = {toplevelConfigure, toplevelClose, nullptr, nullptr};

extern "C" void onSignal(int) { ended = 1; }

// A grey square in shared memory.
wl_buffer* makeBuffer() {
    int fd = memfd_create("idle-inhibitor", MFD_CLOEXEC);
    size_t bytes = size_t(kSize) * kSize * 4;
    // A new memfd is empty; it needs its full length before the mapping is written to, or the
    // write would raise SIGBUS.
    if (fd < 0 || ftruncate(fd, off_t(bytes)) != 0) return nullptr;
    void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) return nullptr;
    // Every byte is 0x80, so a pixel reads 0x80808080 in either byte order: the top byte is
    // ignored and red, green and blue are 128 each.
    std::memset(pixels, 0x80, bytes);
    munmap(pixels, bytes);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(bytes));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kSize, kSize, kSize * 4, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland duplicates the descriptor when it
    // queues the request, so both can go here.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "idle_inhibitor: cannot reach the compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    // The globals are announced before the round trip's answer arrives, so announced has run for
    // each of them when this returns.
    wl_display_roundtrip(display);
    if (!compositor || !shm || !windows || !inhibitors) {
        std::fprintf(stderr, "idle_inhibitor: the compositor offers no %s\n",
                     !inhibitors ? "idle inhibitor" : "window for it");
        return 1;
    }
    xdg_wm_base_add_listener(windows, &baseListener, nullptr);
    wl_surface* surface = wl_compositor_create_surface(compositor);
    xdg_surface* shell = xdg_wm_base_get_xdg_surface(windows, surface);
    xdg_surface_add_listener(shell, &surfaceListener, nullptr);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(shell);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, nullptr);
    xdg_toplevel_set_title(toplevel, "idle inhibitor");
    // This first commit carries no buffer on purpose: it asks the compositor for the configure
    // that the loop below waits for.
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }
    wl_buffer* buffer = makeBuffer();
    if (!buffer) {
        std::fprintf(stderr, "idle_inhibitor: no shared memory for its window\n");
        return 1;
    }
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, kSize, kSize);
    zwp_idle_inhibit_manager_v1_create_inhibitor(inhibitors, surface);
    wl_surface_commit(surface);
    // Makes sure that the compositor has handled the buffer, the inhibitor and the commit before
    // "ready" is said.
    wl_display_roundtrip(display);
    std::puts("ready");
    std::fflush(stdout);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    pollfd connection = {wl_display_get_fd(display), POLLIN, 0};
    while (!ended) {
        // Sends what the last dispatch queued, such as a pong, before poll sleeps without a time
        // limit. A signal makes poll return -1, which skips the dispatch and lets the loop look at
        // ended.
        wl_display_flush(display);
        if (poll(&connection, 1, -1) > 0 && wl_display_dispatch(display) < 0) break;
    }
    // The compositor drops a client's objects with its connection, so the window and the inhibitor
    // end here without being destroyed one by one.
    wl_display_disconnect(display);
    return 0;
}
