// A picture of a whole window in client memory, 0x00RRGGBB a pixel, sent to
// the window rectangle by rectangle. Where the window's visual keeps its
// pixels that way (24-bit true colour, the usual case) the picture is the X
// image itself; other true-colour visuals get each rectangle converted on
// the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "core/Geometry.h"

namespace velquin::sdl {

class WindowImage {
public:
    // False with the reason when the window's visual has no red, green and blue.
    [[nodiscard]] static bool supports(const XWindowAttributes& window, std::string& reason);

    WindowImage(::Display* connection, ::Window window, const XWindowAttributes& attributes);
    ~WindowImage();
    WindowImage(const WindowImage&) = delete;
    WindowImage& operator=(const WindowImage&) = delete;

    // A black picture of this size; what the window shows is not touched.
    void resize(Size size);
    Size size() const { return size_; }
    uint32_t* row(int y) { return pixels_.data() + size_t(y) * size_t(size_.width); }

    // Sends the part of the picture inside area (clipped to the picture).
    void put(const Rect& area);

private:
    void releaseImages();
    void convert(const Rect& area);

    ::Display* connection_;
    ::Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    Size size_;
    std::vector<uint32_t> pixels_;
    XImage* image_ = nullptr;  // points into pixels_ when direct_, else holds converted pixels
    bool direct_ = false;
};

}  // namespace velquin::sdl
