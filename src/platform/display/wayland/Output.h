// One wl_output of the compositor, with where it lies on the desktop in
// logical pixels: from its xdg-output where the compositor offers that (the
// wl_output's own position is not always the layout's), else from its
// geometry and current mode divided by its scale.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Geometry.h"

struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace velquin::wayland {

class Output {
public:
    // Binds the global `name`; `changed` runs when the compositor has told
    // all about the output, and again whenever that changes.
    Output(wl_output* output, uint32_t name, zxdg_output_manager_v1* outputs, std::function<void()> changed);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    wl_output* object() const { return output_; }
    uint32_t globalName() const { return globalName_; }
    // Everything below is known.
    bool ready() const { return ready_; }
    Rect logical() const;
    int scale() const { return scale_; }

    // The protocol's events, from the listeners.
    void geometry(int x, int y, int transform);
    void mode(uint32_t flags, int width, int height);
    void done();
    void setScale(int factor) { scale_ = factor; }
    void logicalPosition(int x, int y);
    void logicalSize(int width, int height);

private:
    wl_output* output_;
    uint32_t globalName_;
    zxdg_output_v1* xdgOutput_ = nullptr;
    std::function<void()> changed_;
    bool ready_ = false;
    Point position_;
    Size mode_;
    int transform_ = 0;
    int scale_ = 1;
    bool haveLogical_ = false;
    Point logicalPosition_;
    Size logicalSize_;
};

}  // namespace velquin::wayland
