// One wl_surface that shows the program's screen, in the role the mode asks
// for: a layer surface over everything on one output (the overlay layer,
// anchored to all edges, the keyboard its alone), a full-screen xdg_toplevel
// on one output where the compositor has no layer shell, or the ordinary
// xdg_toplevel of configure mode. It shows a wl_buffer that looks into the
// display's picture, at the picture's pixels; its size on the desktop is
// given in logical pixels, through a viewport where the compositor has one,
// else as a whole buffer scale.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Globals.h"
#include "base/Geometry.h"

struct wl_buffer;
struct wl_surface;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;
struct zwp_keyboard_shortcuts_inhibitor_v1;
struct zxdg_toplevel_decoration_v1;

namespace velquin::wayland {

enum class SurfaceRole { Layer, FullScreen, Ordinary };

class OutputSurface {
public:
    // `output` is null for the ordinary window; `title` and `fixedSize` (in
    // logical pixels) are only that window's.
    OutputSurface(Globals& globals, SurfaceRole role, Output* output, const std::string& title, Size fixedSize = {});
    ~OutputSurface();
    OutputSurface(const OutputSurface&) = delete;
    OutputSurface& operator=(const OutputSurface&) = delete;

    wl_surface* surface() const { return surface_; }
    Output* output() const { return output_; }
    SurfaceRole role() const { return role_; }
    // The compositor has configured the surface: buffers may be attached.
    bool configured() const { return configured_; }
    // The size the compositor asks for in logical pixels; 0 where it leaves that to us.
    Size suggested() const { return suggested_; }
    // The compositor will not show the surface any more (its output went).
    bool closed() const { return closed_; }
    // Device pixels for each logical pixel of the surface, as the compositor
    // prefers them (fractional-scale-v1), or 0 while it has not said.
    double preferredScale() const { return preferredScale_; }
    // The output the surface last entered: an ordinary window's best guess
    // at its scale where the compositor prefers none.
    wl_output* enteredOutput() const { return enteredOutput_; }

    // Runs when the person closes the window, or the compositor a size or a scale.
    std::function<void()> onClose;
    std::function<void()> onChange;

    bool hasBuffer() const { return buffers_[0] != nullptr; }
    // Shows its part of the picture through `buffer` (taken over) at `logical` size.
    void setBuffer(wl_buffer* buffer, Size logical, double pictureScale);
    // The same part of the second picture, for the frames in which the
    // compositor still reads from the first (taken over).
    void setSecondBuffer(wl_buffer* buffer);
    // The compositor still reads from the buffer of picture 0 or 1: it has
    // been committed and not released.
    bool holds(int picture) const { return held_[picture]; }
    // Marks a rectangle of the buffer changed; commit() sends it.
    void damage(const Rect& inBuffer);
    void damageAll();
    // The damage of the last commit that had any, which the compositor
    // repaints again with the next.
    const std::vector<Rect>& lastDamage() const { return lastDamage_; }
    // Shows the buffer of picture 0 or 1 where anything was damaged, or where
    // the surface shows the other picture's.
    void commit(int picture = 0);
    void released(wl_buffer* buffer);
    // Keeps the compositor's own key bindings away while the surface has the keyboard.
    void inhibitShortcuts(bool inhibit);

    // From the listeners.
    void configureLayer(uint32_t serial, uint32_t width, uint32_t height);
    void configureSurface(uint32_t serial);
    void configureToplevel(int width, int height);
    void close();
    void layerClosed();
    void setPreferredScale(uint32_t scale120);
    void entered(wl_output* output);

private:
    void retire(int picture);

    Globals& globals_;
    SurfaceRole role_;
    Output* output_;
    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    wp_fractional_scale_v1* fractional_ = nullptr;
    zwp_keyboard_shortcuts_inhibitor_v1* inhibitor_ = nullptr;
    wl_buffer* buffers_[2] = {};
    bool held_[2] = {};
    // Replaced buffers that the compositor may still show, until the next commit.
    std::vector<wl_buffer*> retired_;
    // Marked since the last commit, and sent with the last commit that had any.
    std::vector<Rect> damage_;
    std::vector<Rect> lastDamage_;
    bool configured_ = false;
    bool closed_ = false;
    Size suggested_;
    Size pendingSuggested_;
    double preferredScale_ = 0;
    wl_output* enteredOutput_ = nullptr;
};

}  // namespace velquin::wayland
