// The compositor's globals that the Wayland screen uses, bound from the
// registry in the versions it speaks, and the outputs as they come and go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Output.h"

struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;
struct zwp_keyboard_shortcuts_inhibit_manager_v1;
struct zxdg_decoration_manager_v1;
struct zxdg_output_manager_v1;

namespace velquin::wayland {

class Globals {
public:
    // Binds what the compositor offers; false when it lacks what every
    // screen needs (a compositor, shared memory, a shell).
    bool bind(wl_display* display, std::string& error);
    ~Globals();

    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalScale = nullptr;
    zxdg_output_manager_v1* outputManager = nullptr;
    zwp_keyboard_shortcuts_inhibit_manager_v1* shortcutsInhibit = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    zxdg_decoration_manager_v1* decorations = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;

    // An output added (once the compositor has described it), changed or
    // removed; the display arranges its surfaces again.
    std::function<void()> outputsChanged;
    // The seat just bound, for its listener: its capabilities follow at once.
    std::function<void(wl_seat*)> seatBound;
    // An output about to be destroyed: its surface goes first.
    std::function<void(Output&)> outputRemoved;

    // From the registry's listener.
    void announce(uint32_t name, const char* interface, uint32_t version);
    void remove(uint32_t name);

private:
    void addOutput(uint32_t name, uint32_t version);

    wl_registry* registry_ = nullptr;
    // Outputs announced before the xdg-output manager may have been; they are
    // bound once the first round of announcements is over.
    bool announced_ = false;
    std::vector<std::pair<uint32_t, uint32_t>> earlyOutputs_;
};

}  // namespace velquin::wayland
