/*
 * Takes one picture of an output as a plain Wayland client, over a connection opened for that
 * picture alone. The listeners fill a Shot on the caller's stack: the registry's binds the
 * objects, the output's gives the size, and the screenshooter's marks the end. Two round trips
 * must pass before the size is known, and only then can shared memory be made for the compositor
 * to fill. Whatever fails after the connection, control still runs through the same clean-up at
 * the end and returns an empty picture.
 */
#include "WestonScreenshot.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>

#include "support/wayland/CompositorSession.h"
#include "display/wayland/Dispatch.h"

namespace velquin::testing {

namespace {

// weston's private protocol, described by no header outside weston's own
// sources: take_shot(output, buffer), answered by done once the buffer holds the frame.
const wl_interface* takeShotArguments[] = {&wl_output_interface, &wl_buffer_interface};
// "oo" stands for two object arguments, whose interfaces takeShotArguments lists in the same
// order.
const wl_message screenshooterRequests[] = {{"take_shot", "oo", takeShotArguments}};
const wl_message screenshooterEvents[] = {{"done", "", nullptr}};
const wl_interface screenshooterInterface = {"weston_screenshooter", 1, 1,
                                             screenshooterRequests,  1, screenshooterEvents};

// Every listener gets a pointer to this as its data, so it must outlive the dispatching. The size
// stays 0 until a current mode is announced, which then stops the shot before any memory is made.
struct Shot {
    wl_shm* shm = nullptr;
    wl_output* output = nullptr;
    wl_proxy* shooter = nullptr;
    int width = 0;
    int height = 0;
    bool listed = false;
    bool done = false;
};

Shot& shotOf(void* data) { return *static_cast<Shot*>(data); }

// The first global of each kind wins, so with several outputs it is the one announced first that
// is pictured.
void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    Shot& shot = shotOf(data);
    if (!std::strcmp(interface, wl_shm_interface.name) && !shot.shm) {
        shot.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (!std::strcmp(interface, wl_output_interface.name) && !shot.output) {
        shot.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    } else if (!std::strcmp(interface, screenshooterInterface.name) && !shot.shooter) {
        shot.shooter = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &screenshooterInterface, 1));
    }
}
// libwayland aborts when an event arrives for a null handler, so the empty handlers here must
// stay.
void onGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

void onGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}
// An output may announce several modes; the current one gives the size in the hardware's pixels,
// which is what the buffer must have.
void onMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    shotOf(data).width = width;
    shotOf(data).height = height;
}
// Bound at version 1: the events after these do not come.
const wl_output_listener outputListener = {onGeometry, onMode, nullptr, nullptr, nullptr, nullptr};

void onDone(void* data, wl_proxy*) { shotOf(data).done = true; }
// libwayland reads a listener as an array of function pointers indexed by event number, so the
// members must follow the order of screenshooterEvents.
struct ScreenshooterListener {
    void (*done)(void*, wl_proxy*);
};
const ScreenshooterListener screenshooterListener = {onDone};

// A connection to the socket by its path: the compositor's user owns the
// runtime folder, and the test may be another user.
wl_display* connectTo(const std::filesystem::path& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The closing zero needs a byte too: where sun_path has 108 bytes, a path of 107 fits and one
    // of 108 does not.
    if (socketPath.native().size() >= sizeof address.sun_path) return nullptr;
    std::strcpy(address.sun_path, socketPath.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return nullptr;
    }
    // Once this succeeds the display owns the descriptor, and wl_display_disconnect closes it.
    wl_display* display = wl_display_connect_to_fd(fd);
    if (!display) close(fd);
    return display;
}

constexpr int kShotTimeoutMs = 10000;

}  // namespace

Picture westonScreenshot(const std::filesystem::path& socket) {
    Picture picture;
    wl_display* display = connectTo(socket);
    if (!display) return picture;
    Shot shot;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &shot);
    wl_display_roundtrip(display);
    // The first round trip brought the globals and bound them; the second brings the output's
    // mode. The listener must be set in between, as events for an object without one are dropped.
    if (shot.output) wl_output_add_listener(shot.output, &outputListener, &shot);
    wl_display_roundtrip(display);
    int fd = -1;
    void* mapped = MAP_FAILED;
    size_t bytes = size_t(shot.width) * size_t(shot.height) * 4;
    wl_shm_pool* pool = nullptr;
    wl_buffer* buffer = nullptr;
    if (shot.shm && shot.output && shot.shooter && bytes > 0) {
        // Memory without a name in any folder, which the compositor receives as a descriptor. It
        // must be given its size before use, and mapped shared so that the compositor's writes
        // show here.
        fd = memfd_create("weston-shot", MFD_CLOEXEC);
        if (fd >= 0 && ftruncate(fd, off_t(bytes)) == 0)
            mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (mapped != MAP_FAILED) {
        pool = wl_shm_create_pool(shot.shm, fd, int32_t(bytes));
        buffer = wl_shm_pool_create_buffer(pool, 0, shot.width, shot.height, shot.width * 4, WL_SHM_FORMAT_XRGB8888);
        wl_proxy_add_listener(
            shot.shooter, reinterpret_cast<void (**)(void)>(const_cast<ScreenshooterListener*>(&screenshooterListener)),
            &shot);
        // Request 0 is take_shot. The null interface says that it creates no new object, and flags
        // of 0 keep the proxy for the done event.
        wl_proxy_marshal_flags(shot.shooter, 0, nullptr, wl_proxy_get_version(shot.shooter), 0, shot.output, buffer);
        if (wayland::dispatchUntil(
                display, [&] { return shot.done; }, kShotTimeoutMs)) {
            picture.width = shot.width;
            picture.height = shot.height;
            picture.pixels.resize(size_t(shot.width) * size_t(shot.height));
            const auto* pixels = static_cast<const uint32_t*>(mapped);
            // Rows are exactly width * 4 bytes apart, so one index runs through the whole picture.
            // The mask drops the padding byte: 0xFF336699 becomes 0x336699.
            for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = pixels[i] & 0xFFFFFF;
        }
    }
    // Disconnecting does not free the proxies, so they go first, while their display still exists.
    if (buffer) wl_buffer_destroy(buffer);
    if (pool) wl_shm_pool_destroy(pool);
    if (mapped != MAP_FAILED) munmap(mapped, bytes);
    if (fd >= 0) close(fd);
    if (shot.shooter) wl_proxy_destroy(shot.shooter);
    if (shot.output) wl_output_destroy(shot.output);
    if (shot.shm) wl_shm_destroy(shot.shm);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return picture;
}

}  // namespace velquin::testing
