// The surfaces that show the program's screen, following the outputs: in
// saver mode one on each output (or on the one --display names), made as
// outputs come and dropped as they go or close; in configure mode the one
// ordinary window. Each output's place on the desktop and its scale come
// from here for the layout of the picture.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Globals.h"
#include "OutputLayout.h"
#include "OutputSurface.h"

struct wl_output;
struct wl_surface;

namespace velquin::wayland {

class ScreenSurfaces {
public:
    explicit ScreenSurfaces(Globals& globals) : globals_(globals) {}

    // The window's title and size are the ordinary window's only.
    void choose(SurfaceRole role, std::optional<int> monitor, std::string title);
    void setWindowSize(Size logical) { windowSize_ = logical; }
    SurfaceRole role() const { return role_; }

    // The outputs that saver mode covers, in the order of --display's
    // numbers: from left to right, then from top to bottom; one of them with
    // --display, none where there is no such monitor.
    std::vector<Output*> shownOutputs() const;
    // Runs when a surface changes (a size, a scale, its output gone), and
    // when the person closes the ordinary window or the compositor a saver surface.
    std::function<void()> onChange;
    std::function<void()> onClose;

    // One surface on each output shown, or the ordinary window.
    void makeAll();
    // An output came, changed or went: every output shown has its surface.
    void follow();
    // An output about to go: its surface goes first.
    void dropFor(const Output& output);
    bool allConfigured() const;
    // The closed ones go; the surfaces that can show come first, in their
    // order, and their places on the desktop are returned in that order.
    std::vector<OutputPlace> arrange();

    size_t size() const { return surfaces_.size(); }
    OutputSurface& operator[](size_t index) { return *surfaces_[index]; }
    const OutputSurface& operator[](size_t index) const { return *surfaces_[index]; }
    bool holds(wl_surface* surface) const;
    // The index of the surface, or none.
    std::optional<size_t> find(wl_surface* surface) const;
    void inhibitShortcuts(bool inhibit);
    void clear() { surfaces_.clear(); }

private:
    void add(Output* output);
    int scaleOf(wl_output* output) const;

    Globals& globals_;
    SurfaceRole role_ = SurfaceRole::Layer;
    std::optional<int> monitor_;
    std::string title_;
    // The ordinary window's size in logical pixels, as we would have it.
    Size windowSize_;
    bool inhibitShortcuts_ = false;
    std::vector<std::unique_ptr<OutputSurface>> surfaces_;
};

}  // namespace velquin::wayland
