/*
 * Copies the root window or a pixmap into the program's screen as 0xRRGGBB pixels. Both entry
 * points go through capture, which fetches the scaling's display area in one request, then takes
 * for each program pixel the single display pixel it maps to, without blending. On failure the
 * screen is left untouched.
 */
#include "DesktopCapture.h"

#include <X11/Xutil.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "VisualChannel.h"
#include "XErrorTrap.h"
#include "gdi/Surface.h"

namespace velquin::sdl {

namespace {

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// Pixels laid out like this need only their top byte cleared; others go through XGetPixel and the
// channel masks.
bool isPlainRgb32(const XImage& image) {
    return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xFF0000 &&
           image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

bool capture(::Display* connection, Drawable source, const Visual* visual, Point origin, const ScreenScaling& scaling,
             gdi::Surface& screen, std::string& reason) {
    Rect area = scaling.area();
    std::unique_ptr<XImage, ImageDeleter> image;
    {
        // Xlib's default handler ends the process on an error, so the trap must stand before the
        // request and be asked while it lives.
        XErrorTrap trap(connection);
        image.reset(XGetImage(connection, source, origin.x + area.left, origin.y + area.top, unsigned(area.width()),
                              unsigned(area.height()), AllPlanes, ZPixmap));
        if (int error = trap.error(); error != 0 || !image) {
            reason = "the X server refused to hand out the desktop's picture (X error " + std::to_string(error) + ")";
            return false;
        }
    }
    // A pixmap has no visual: its pixels are those of the window it was made for.
    if (visual && !image->red_mask && !image->green_mask && !image->blue_mask) {
        image->red_mask = visual->red_mask;
        image->green_mask = visual->green_mask;
        image->blue_mask = visual->blue_mask;
    }
    // Masks stay zero for a palette visual, for example, and then no channel can be read from a
    // pixel.
    if (image->red_mask == 0 || image->green_mask == 0 || image->blue_mask == 0) {
        reason = "the X screen has no true-colour visual";
        return false;
    }
    std::vector<int> sourceColumns(size_t(screen.width()));
    // The image starts at the area's left edge: with area.left 100, display column 130 is image
    // column 30. The columns are the same for every row, so they are worked out once.
    for (int x = 0; x < screen.width(); ++x) sourceColumns[size_t(x)] = scaling.toDisplay(Point{x, 0}).x - area.left;
    bool plain = isPlainRgb32(*image);
    VisualChannel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    for (int y = 0; y < screen.height(); ++y) {
        int sourceY = scaling.toDisplay(Point{0, y}).y - area.top;
        // Rows may be padded, hence bytes_per_line and not the width; the pointer is read only for
        // plain images.
        auto* source = reinterpret_cast<const uint32_t*>(image->data + size_t(sourceY) * size_t(image->bytes_per_line));
        uint32_t* out = screen.row(y);
        for (int x = 0; x < screen.width(); ++x) {
            int sourceX = sourceColumns[size_t(x)];
            if (plain) {
                out[x] = source[sourceX] & 0xFFFFFF;
            } else {
                unsigned long pixel = XGetPixel(image.get(), sourceX, sourceY);
                out[x] = (red.byteOf(pixel) << 16) | (green.byteOf(pixel) << 8) | blue.byteOf(pixel);
            }
        }
    }
    screen.markChanged(screen.bounds());
    return true;
}

}  // namespace

bool captureRootWindow(::Display* connection, Point origin, const ScreenScaling& scaling, gdi::Surface& screen,
                       std::string& reason) {
    // No visual is needed: XGetImage fills in the masks for a window.
    return capture(connection, DefaultRootWindow(connection), nullptr, origin, scaling, screen, reason);
}

bool capturePixmap(::Display* connection, Pixmap source, const Visual* visual, const ScreenScaling& scaling,
                   gdi::Surface& screen, std::string& reason) {
    return capture(connection, source, visual, {0, 0}, scaling, screen, reason);
}

}  // namespace velquin::sdl
