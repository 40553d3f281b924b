/*
 * Gives a wl_surface its role, follows what the compositor says about it, and swaps up to two
 * buffers on it. The constructor ends in a commit without a buffer; the configure that answers it
 * sets configured_, and until then commit() sends nothing. Size, scale and closing events are
 * stored first and then told through onChange, so the owner reads the new state from the getters.
 * setBuffer() and damage() only gather state, which commit() sends. held_ records which buffers
 * the compositor may still read, from their commit to their release.
 */
#include "OutputSurface.h"

#include <cmath>
#include <wayland-client.h>

#include "fractional-scale-v1-client-protocol.h"
#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "LayerShellProtocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace velquin::wayland {

namespace {

// The listeners below get the surface's own address as their data, so an OutputSurface must stay
// where it was made for as long as its protocol objects live.
OutputSurface* self(void* data) { return static_cast<OutputSurface*>(data); }

void onLayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
    self(data)->configureLayer(serial, width, height);
}
void onLayerClosed(void* data, zwlr_layer_surface_v1*) { self(data)->layerClosed(); }
const zwlr_layer_surface_v1_listener layerListener = {onLayerConfigure, onLayerClosed};

void onSurfaceConfigure(void* data, xdg_surface*, uint32_t serial) { self(data)->configureSurface(serial); }
const xdg_surface_listener surfaceListener = {onSurfaceConfigure};

void onToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    self(data)->configureToplevel(width, height);
}
void onToplevelClose(void* data, xdg_toplevel*) { self(data)->close(); }
// The events after these come from later versions of the shell than the one bound.
const xdg_toplevel_listener toplevelListener = {onToplevelConfigure, onToplevelClose, nullptr, nullptr};

void onPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) { self(data)->setPreferredScale(scale); }
const wp_fractional_scale_v1_listener fractionalListener = {onPreferredScale};

void onRelease(void* data, wl_buffer* buffer) { self(data)->released(buffer); }
const wl_buffer_listener bufferListener = {onRelease};

void onEnter(void* data, wl_surface*, wl_output* output) { self(data)->entered(output); }
// Leaving changes nothing: enteredOutput_ keeps the output entered last.
void onLeave(void*, wl_surface*, wl_output*) {}
const wl_surface_listener wlSurfaceListener = {onEnter, onLeave};

}  // namespace

OutputSurface::OutputSurface(Globals& globals, SurfaceRole role, Output* output, const std::string& title,
                             Size fixedSize)
    : globals_(globals), role_(role), output_(output) {
    surface_ = wl_compositor_create_surface(globals.compositor);
    wl_surface_add_listener(surface_, &wlSurfaceListener, this);
    if (globals.viewporter) viewport_ = wp_viewporter_get_viewport(globals.viewporter, surface_);
    // Asked for only beside a viewport: a scale such as 1.5 cannot be said with wl_surface's whole
    // buffer scale, so without the viewport the preference could not be followed.
    if (globals.viewporter && globals.fractionalScale) {
        fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(globals.fractionalScale, surface_);
        wp_fractional_scale_v1_add_listener(fractional_, &fractionalListener, this);
    }
    if (role == SurfaceRole::Layer) {
        layer_ = zwlr_layer_shell_v1_get_layer_surface(globals.layerShell, surface_,
                                                       output ? output->object() : nullptr,
                                                       ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "velquin");
        zwlr_layer_surface_v1_add_listener(layer_, &layerListener, this);
        // Over the whole output, panels and all, and every key its own.
        zwlr_layer_surface_v1_set_anchor(layer_,
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                             ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // -1 asks not to be moved aside for the zones that panels reserve; with 0 the surface
        // would be fitted into what they leave free.
        zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(layer_,
                                                         ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    } else {
        xdgSurface_ = xdg_wm_base_get_xdg_surface(globals.wmBase, surface_);
        xdg_surface_add_listener(xdgSurface_, &surfaceListener, this);
        toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
        xdg_toplevel_add_listener(toplevel_, &toplevelListener, this);
        xdg_toplevel_set_app_id(toplevel_, "zarn4olv");
        if (role == SurfaceRole::FullScreen) {
            xdg_toplevel_set_title(toplevel_, "Velquin");
            // Without an output the compositor chooses which one the window fills.
            xdg_toplevel_set_fullscreen(toplevel_, output ? output->object() : nullptr);
        } else {
            xdg_toplevel_set_title(toplevel_, title.c_str());
            // A dialog of a fixed size, not a window to tile: tiling compositors
            // (sway) float a window whose smallest and largest sizes are one.
            if (fixedSize.width > 0 && fixedSize.height > 0) {
                xdg_toplevel_set_min_size(toplevel_, fixedSize.width, fixedSize.height);
                xdg_toplevel_set_max_size(toplevel_, fixedSize.width, fixedSize.height);
            }
            // A frame with the title from the compositor, where it draws
            // one: the program's screen has no frame of the desktop's own.
            if (globals.decorations) {
                decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(globals.decorations, toplevel_);
                zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
            }
        }
    }
    // The first commit, without a buffer, asks the compositor for a configure.
    wl_surface_commit(surface_);
}

// The order matters to the protocols: the decoration goes before its toplevel, the toplevel before
// its xdg_surface, and the role objects before the wl_surface they were made for. The buffers come
// last, when no surface shows them any more, so held_ need not be asked.
OutputSurface::~OutputSurface() {
    if (inhibitor_) zwp_keyboard_shortcuts_inhibitor_v1_destroy(inhibitor_);
    if (layer_) zwlr_layer_surface_v1_destroy(layer_);
    if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
    if (toplevel_) xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
    if (fractional_) wp_fractional_scale_v1_destroy(fractional_);
    if (viewport_) wp_viewport_destroy(viewport_);
    wl_surface_destroy(surface_);
    for (wl_buffer* buffer : buffers_)
        if (buffer) wl_buffer_destroy(buffer);
    for (wl_buffer* buffer : retired_) wl_buffer_destroy(buffer);
}

// The serial is acknowledged even where the size is the old one, since the compositor waits for
// the answer to each configure. onChange runs only for a new size, after configured_ and
// suggested_ are set, so that a callback may commit at once.
void OutputSurface::configureLayer(uint32_t serial, uint32_t width, uint32_t height) {
    zwlr_layer_surface_v1_ack_configure(layer_, serial);
    configured_ = true;
    Size size{int(width), int(height)};
    if (size == suggested_) return;
    suggested_ = size;
    if (onChange) onChange();
}

// Only kept here: a toplevel's size counts from the xdg_surface configure that ends the sequence,
// and configureSurface() takes it over then.
void OutputSurface::configureToplevel(int width, int height) { pendingSuggested_ = {width, height}; }

// The second half of a toplevel's configure. The acknowledgement has to precede the commit that
// follows from it, which onChange may make before this method returns.
void OutputSurface::configureSurface(uint32_t serial) {
    xdg_surface_ack_configure(xdgSurface_, serial);
    configured_ = true;
    if (pendingSuggested_ == suggested_) return;
    suggested_ = pendingSuggested_;
    if (onChange) onChange();
}

void OutputSurface::close() {
    if (onClose) onClose();
}

// The surface is not destroyed here, in the middle of its own event; closed_ stops further
// commits, and the owner learns of it through onChange.
void OutputSurface::layerClosed() {
    closed_ = true;
    if (onChange) onChange();
}

// The protocol counts in 120ths: 180 is a scale of 1.5. A repeated value is dropped, so that
// nothing is laid out again for it.
void OutputSurface::setPreferredScale(uint32_t scale120) {
    double scale = scale120 / 120.0;
    if (scale == preferredScale_) return;
    preferredScale_ = scale;
    if (onChange) onChange();
}

// The output matters to the scale only while the compositor has named none, so onChange is left
// out once preferredScale_ is set.
void OutputSurface::entered(wl_output* output) {
    if (output == enteredOutput_) return;
    enteredOutput_ = output;
    if (onChange && preferredScale_ == 0) onChange();
}

// Replaces both buffers, since the second showed the same part of the picture as the first and
// would no longer match. Nothing appears until commit(0); the damage marked at the end makes sure
// that commit is not skipped as unchanged.
void OutputSurface::setBuffer(wl_buffer* buffer, Size logical, double pictureScale) {
    for (int picture = 0; picture < 2; ++picture) retire(picture);
    buffers_[0] = buffer;
    wl_buffer_add_listener(buffer, &bufferListener, this);
    if (viewport_) {
        wp_viewport_set_destination(viewport_, logical.width, logical.height);
    } else {
        // Whole numbers only, and at least 1: a picture scale of 1.5 becomes 2.
        wl_surface_set_buffer_scale(surface_, std::max(1, int(std::lround(pictureScale))));
    }
    // Every pixel is opaque (XRGB8888): the compositor need not draw what lies below.
    wl_region* opaque = wl_compositor_create_region(globals_.compositor);
    // The region is in the surface's logical pixels, not the buffer's. The compositor copies it
    // when it is set, so it can be destroyed right after.
    wl_region_add(opaque, 0, 0, logical.width, logical.height);
    wl_surface_set_opaque_region(surface_, opaque);
    wl_region_destroy(opaque);
    damageAll();
}

// Marks no damage and sets no size: viewport, buffer scale and opaque region belong to the surface
// and hold for either buffer.
void OutputSurface::setSecondBuffer(wl_buffer* buffer) {
    retire(1);
    buffers_[1] = buffer;
    wl_buffer_add_listener(buffer, &bufferListener, this);
}

// A buffer that the compositor may still show (committed, not released) is
// destroyed only once another one has been committed: destroyed while it is
// the surface's, its pixels are gone (weston shows nothing until the next
// commit) or undefined.
void OutputSurface::retire(int picture) {
    // A held buffer moves to retired_, where commit() destroys it after the next buffer has been
    // sent. Its release may still arrive meanwhile, and released() then finds it in neither slot
    // and ignores it.
    if (buffers_[picture]) {
        if (held_[picture])
            retired_.push_back(buffers_[picture]);
        else
            wl_buffer_destroy(buffers_[picture]);
    }
    buffers_[picture] = nullptr;
    held_[picture] = false;
}

void OutputSurface::released(wl_buffer* buffer) {
    for (int picture = 0; picture < 2; ++picture)
        if (buffers_[picture] == buffer) held_[picture] = false;
}

// In buffer pixels. The rectangle goes to the compositor as pending state and also into damage_,
// from which commit() tells whether there is anything to send.
void OutputSurface::damage(const Rect& inBuffer) {
    if (inBuffer.empty()) return;
    wl_surface_damage_buffer(surface_, inBuffer.left, inBuffer.top, inBuffer.width(), inBuffer.height());
    damage_.push_back(inBuffer);
}

void OutputSurface::damageAll() {
    wl_surface_damage_buffer(surface_, 0, 0, INT32_MAX, INT32_MAX);
    // One rectangle stands for all those before it. It is larger than a buffer gets, so whoever
    // reads lastDamage() has to clip it.
    damage_.assign(1, {0, 0, 1 << 30, 1 << 30});
}

void OutputSurface::commit(int picture) {
    wl_buffer* buffer = buffers_[picture];
    // Damage marked while this returns early stays in damage_ and goes out with the first commit
    // that gets through. Attaching a buffer before the first configure would be a protocol error.
    if (!configured_ || closed_ || !buffer) return;
    // Nothing changed, and the buffer is the one shown: nothing to say.
    if (damage_.empty() && (held_[picture] || !held_[1 - picture])) return;
    // Often the same buffer again: its memory is the picture, changed where damaged.
    wl_surface_attach(surface_, buffer, 0, 0);
    // Set at each commit, also for a buffer released before: from here the compositor may read it
    // again until the next release.
    held_[picture] = true;
    wl_surface_commit(surface_);
    // A commit that only changes over to the other buffer has no damage, and leaves lastDamage_ as
    // it was.
    if (!damage_.empty()) lastDamage_.swap(damage_);
    damage_.clear();
    for (wl_buffer* old : retired_) wl_buffer_destroy(old);
    retired_.clear();
}

void OutputSurface::inhibitShortcuts(bool inhibit) {
    // inhibitor_ is itself the state: asking twice for the same does nothing, and a second
    // inhibitor for the same surface and seat, which the protocol forbids, is never requested.
    if (!globals_.shortcutsInhibit || !globals_.seat || inhibit == (inhibitor_ != nullptr)) return;
    if (inhibit) {
        inhibitor_ = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(globals_.shortcutsInhibit, surface_,
                                                                                 globals_.seat);
    } else {
        zwp_keyboard_shortcuts_inhibitor_v1_destroy(inhibitor_);
        inhibitor_ = nullptr;
    }
}

}  // namespace velquin::wayland
