/*
 * Collects what the compositor tells about one output and works out its rectangle in logical
 * pixels. The listeners store each event as it comes, and done marks the end of a batch: it makes
 * the output ready and runs the callback. Values change one by one between two such ends, so
 * readers should wait for the callback.
 */
#include "Output.h"

#include <wayland-client.h>

#include "xdg-output-unstable-v1-client-protocol.h"

namespace velquin::wayland {

namespace {

void onGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*, const char*,
                int32_t transform) {
    static_cast<Output*>(data)->geometry(x, y, transform);
}
void onMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    static_cast<Output*>(data)->mode(flags, width, height);
}
void onDone(void* data, wl_output*) { static_cast<Output*>(data)->done(); }
void onScale(void* data, wl_output*, int32_t factor) { static_cast<Output*>(data)->setScale(factor); }
// Unused events still need a function, since libwayland aborts when an event arrives for a null
// entry.
void onName(void*, wl_output*, const char*) {}
void onDescription(void*, wl_output*, const char*) {}

const wl_output_listener outputListener = {onGeometry, onMode, onDone, onScale, onName, onDescription};

void onLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    static_cast<Output*>(data)->logicalPosition(x, y);
}
void onLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    static_cast<Output*>(data)->logicalSize(width, height);
}
// From version 3 on, wl_output.done ends each description; before, this did.
void onXdgDone(void* data, zxdg_output_v1*) { static_cast<Output*>(data)->done(); }
void onXdgName(void*, zxdg_output_v1*, const char*) {}
void onXdgDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener xdgOutputListener = {onLogicalPosition, onLogicalSize, onXdgDone, onXdgName,
                                                   onXdgDescription};

}  // namespace

// Both listeners keep `this`, so the object must not move. Without a manager, logical works from
// the wl_output's own events.
Output::Output(wl_output* output, uint32_t name, zxdg_output_manager_v1* outputs, std::function<void()> changed)
    : output_(output), globalName_(name), changed_(std::move(changed)) {
    wl_output_add_listener(output_, &outputListener, this);
    if (outputs) {
        xdgOutput_ = zxdg_output_manager_v1_get_xdg_output(outputs, output_);
        zxdg_output_v1_add_listener(xdgOutput_, &xdgOutputListener, this);
    }
}

Output::~Output() {
    // The xdg-output extends the wl_output and so goes before it.
    if (xdgOutput_) zxdg_output_v1_destroy(xdgOutput_);
    if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(output_);
    else
        wl_output_destroy(output_);
}

void Output::geometry(int x, int y, int transform) {
    position_ = {x, y};
    transform_ = transform;
}

void Output::mode(uint32_t flags, int width, int height) {
    // A compositor may list several modes; only the current one matters here.
    if (flags & WL_OUTPUT_MODE_CURRENT) mode_ = {width, height};
}

void Output::logicalPosition(int x, int y) {
    logicalPosition_ = {x, y};
    haveLogical_ = true;
}

void Output::logicalSize(int width, int height) {
    logicalSize_ = {width, height};
    haveLogical_ = true;
}

// Runs for the done events of both objects, so the callback may come more than once for one
// change.
void Output::done() {
    // An xdg-output tells its logical size only after the wl_output's own events.
    if (xdgOutput_ && !haveLogical_) return;
    ready_ = true;
    if (changed_) changed_();
}

Rect Output::logical() const {
    // These values already include scale and rotation.
    if (haveLogical_)
        return {logicalPosition_.x, logicalPosition_.y, logicalPosition_.x + logicalSize_.width,
                logicalPosition_.y + logicalSize_.height};
    // A turned output is as wide as its mode is high.
    const bool turned = transform_ % 2 == 1;
    // Guards the divisions below against a scale of 0 or less.
    const int scale = scale_ > 0 ? scale_ : 1;
    // A 3840x2160 mode with transform 1 and scale 2 gives 1080x1920.
    const int width = (turned ? mode_.height : mode_.width) / scale;
    const int height = (turned ? mode_.width : mode_.height) / scale;
    return {position_.x, position_.y, position_.x + width, position_.y + height};
}

}  // namespace velquin::wayland
