/*
 * Binds the compositor's globals from its registry and keeps the list of outputs current. bind()
 * makes one round trip, in which announce() stores each global it knows and sets the outputs
 * aside, then creates those outputs and makes two more for their descriptions. Later announcements
 * and removals arrive through the same listener whenever events are dispatched, and reach the
 * owner through the callbacks. The registry holds a pointer to this object, so it must stay at its
 * address, and seatBound must be set before bind() to hear of a seat offered at the start.
 */
#include "Globals.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <wayland-client.h>

#include "fractional-scale-v1-client-protocol.h"
#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "LayerShellProtocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace velquin::wayland {

namespace {

void onGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
    static_cast<Globals*>(data)->announce(name, interface, version);
}
void onGlobalRemove(void* data, wl_registry*, uint32_t name) { static_cast<Globals*>(data)->remove(name); }

const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

// A client that leaves pings unanswered may be treated as hung. The reply needs only the serial,
// so the listener carries no data.
void onPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }

const xdg_wm_base_listener wmBaseListener = {onPing};

}  // namespace

bool Globals::bind(wl_display* display, std::string& error) {
    registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(registry_, &registryListener, this);
    if (wl_display_roundtrip(display) < 0) {
        error = "the compositor did not answer";
        return false;
    }
    // From here announce() creates outputs at once, since the first round has shown whether there
    // is an xdg-output manager. Had an output been announced before the manager and been created
    // right away, it would have been given a null manager.
    announced_ = true;
    for (auto [name, version] : earlyOutputs_) addOutput(name, version);
    earlyOutputs_.clear();
    // The outputs describe themselves; the xdg-outputs after their wl_outputs.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
        error = "the compositor did not answer";
        return false;
    }
    // A compositor global below version 4 was passed over in announce(), so it fails here as if
    // absent. Either shell is enough; the other globals may stay null, and users of them must
    // check.
    if (!compositor || !shm || (!wmBase && !layerShell)) {
        error = "the compositor offers no surfaces, shared memory or shell that this screen can use";
        return false;
    }
    return true;
}

Globals::~Globals() {
    // The outputs go first, while the manager they were given still exists.
    outputs.clear();
    if (decorations) zxdg_decoration_manager_v1_destroy(decorations);
    if (screencopy) zwlr_screencopy_manager_v1_destroy(screencopy);
    if (shortcutsInhibit) zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(shortcutsInhibit);
    if (outputManager) zxdg_output_manager_v1_destroy(outputManager);
    if (fractionalScale) wp_fractional_scale_manager_v1_destroy(fractionalScale);
    if (viewporter) wp_viewporter_destroy(viewporter);
    if (layerShell) {
        // The destroy request came in a later version of this protocol, and sending it to an older
        // object is a protocol error. There only the client's proxy is freed.
        if (zwlr_layer_shell_v1_get_version(layerShell) >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
            zwlr_layer_shell_v1_destroy(layerShell);
        else
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell));
    }
    // The protocol forbids destroying the shell base while surfaces made through it live, so
    // windows must be gone before this object.
    if (wmBase) xdg_wm_base_destroy(wmBase);
    if (seat) {
        // Release tells the compositor that the seat is no longer used; before that version only
        // the client's side can be dropped.
        if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
            wl_seat_release(seat);
        else
            wl_seat_destroy(seat);
    }
    if (shm) wl_shm_destroy(shm);
    if (compositor) wl_compositor_destroy(compositor);
    if (registry_) wl_registry_destroy(registry_);
}

void Globals::announce(uint32_t name, const char* interface, uint32_t version) {
    auto is = [&](const wl_interface& known) { return std::strcmp(interface, known.name) == 0; };
    // Binds at the lower of the two versions: offered 6 with a highest of 4 gives 4, offered 2
    // gives 2. Asking for more than is offered is a protocol error, and more than the code knows
    // could bring events its listeners lack.
    auto take = [&](const wl_interface& known, uint32_t highest) {
        return wl_registry_bind(registry_, name, &known, std::min(version, highest));
    };
    // damage_buffer needs version 4 of the compositor.
    if (is(wl_compositor_interface) && version >= 4) {
        compositor = static_cast<wl_compositor*>(take(wl_compositor_interface, 4));
    } else if (is(wl_shm_interface)) {
        shm = static_cast<wl_shm*>(take(wl_shm_interface, 1));
    } else if (is(wl_seat_interface) && !seat) {
        // The first seat is the person's; a second one is rare and left alone.
        seat = static_cast<wl_seat*>(take(wl_seat_interface, 5));
        // Called within the announcement, so a listener added here is in place before the seat's
        // first events are dispatched.
        if (seatBound) seatBound(seat);
    } else if (is(xdg_wm_base_interface)) {
        wmBase = static_cast<xdg_wm_base*>(take(xdg_wm_base_interface, 2));
        xdg_wm_base_add_listener(wmBase, &wmBaseListener, nullptr);
    } else if (is(zwlr_layer_shell_v1_interface)) {
        layerShell = static_cast<zwlr_layer_shell_v1*>(take(zwlr_layer_shell_v1_interface, 4));
    } else if (is(wp_viewporter_interface)) {
        viewporter = static_cast<wp_viewporter*>(take(wp_viewporter_interface, 1));
    } else if (is(wp_fractional_scale_manager_v1_interface)) {
        fractionalScale = static_cast<wp_fractional_scale_manager_v1*>(
            take(wp_fractional_scale_manager_v1_interface, 1));
    } else if (is(zxdg_output_manager_v1_interface)) {
        outputManager = static_cast<zxdg_output_manager_v1*>(take(zxdg_output_manager_v1_interface, 3));
    } else if (is(zwp_keyboard_shortcuts_inhibit_manager_v1_interface)) {
        shortcutsInhibit = static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(
            take(zwp_keyboard_shortcuts_inhibit_manager_v1_interface, 1));
    } else if (is(zwlr_screencopy_manager_v1_interface)) {
        screencopy = static_cast<zwlr_screencopy_manager_v1*>(take(zwlr_screencopy_manager_v1_interface, 3));
    } else if (is(zxdg_decoration_manager_v1_interface)) {
        decorations = static_cast<zxdg_decoration_manager_v1*>(take(zxdg_decoration_manager_v1_interface, 1));
    } else if (is(wl_output_interface)) {
        if (announced_)
            addOutput(name, version);
        else
            earlyOutputs_.emplace_back(name, version);
    }
}

void Globals::addOutput(uint32_t name, uint32_t version) {
    auto* output = static_cast<wl_output*>(
        wl_registry_bind(registry_, name, &wl_output_interface, std::min(version, 4u)));
    // The callback looks up outputsChanged when it runs, so the owner may set or replace it after
    // the output is created.
    outputs.push_back(std::make_unique<Output>(output, name, outputManager, [this] {
        if (outputsChanged) outputsChanged();
    }));
}

void Globals::remove(uint32_t name) {
    auto found = std::find_if(outputs.begin(), outputs.end(),
                              [&](const auto& output) { return output->globalName() == name; });
    // Names of globals other than outputs end here too; their pointers stay as they were.
    if (found == outputs.end()) return;
    // The owner hears of the removal while the output is still alive and listed, and
    // outputsChanged follows the erase, so a new arrangement no longer sees it.
    if (outputRemoved) outputRemoved(**found);
    outputs.erase(found);
    if (outputsChanged) outputsChanged();
}

}  // namespace velquin::wayland
