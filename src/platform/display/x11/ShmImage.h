// An X image whose pixels lie in memory shared with the server (MIT-SHM),
// which reads them for a put and writes them for a get with no copy over
// the connection. Made only where the pixels are 0x00RRGGBB in 32 bits, as
// the platform keeps them, and where the server can reach our memory (not
// over a network).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "base/Geometry.h"

namespace velquin::x11 {

// Whether an image keeps its pixels as the platform does: 32 bits, 0x00RRGGBB, in the machine's byte order.
bool plainRgb32(const XImage& image);

class ShmImage {
public:
    // Null where the server has no shared memory, cannot attach ours, or
    // the visual's pixels are not plain 32-bit ones. The pixels start black.
    static std::unique_ptr<ShmImage> create(::Display* connection, Visual* visual, int depth, Size size);
    // The server lets go of the memory first.
    ~ShmImage();
    ShmImage(const ShmImage&) = delete;
    ShmImage& operator=(const ShmImage&) = delete;

    XImage* image() const { return image_; }
    uint32_t* pixels() const { return reinterpret_cast<uint32_t*>(image_->data); }
    size_t stride() const { return size_t(image_->bytes_per_line) / 4; }  // pixels from one row to the next

private:
    explicit ShmImage(::Display* connection) : connection_(connection) {}

    ::Display* connection_;
    XImage* image_ = nullptr;
    bool attached_ = false;
    XShmSegmentInfo segment_{};
};

}  // namespace velquin::x11
