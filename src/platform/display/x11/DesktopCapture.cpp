#include "DesktopCapture.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "VisualChannel.h"
#include "XConnection.h"
#include "gdi/Surface.h"

namespace velquin::x11 {

namespace {

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

bool isPlainRgb32(const XImage& image) {
    return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xFF0000 &&
           image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

// The picture comes in bands of rows, so that no second copy of the whole
// screen is ever held: a capture at start-up would otherwise set the
// process's peak memory. A band is about a quarter of a megabyte of the
// display's pixels, whatever its width and the scaling.
constexpr size_t kBandBytes = size_t(1) << 18;

// One band of display rows, from top to bottom (exclusive), in the area's coordinates.
std::unique_ptr<XImage, ImageDeleter> takeBand(::Display* connection, Drawable source, const Visual* visual,
                                               Point corner, int width, int top, int bottom, std::string& reason) {
    std::unique_ptr<XImage, ImageDeleter> image;
    {
        XErrorTrap trap(connection);
        image.reset(XGetImage(connection, source, corner.x, corner.y + top, unsigned(width), unsigned(bottom - top),
                              AllPlanes, ZPixmap));
        if (int error = trap.error(); error != 0 || !image) {
            reason = "the X server refused to hand out the desktop's picture (X error " + std::to_string(error) + ")";
            return nullptr;
        }
    }
    // A pixmap has no visual: its pixels are those of the window it was made for.
    if (visual && !image->red_mask && !image->green_mask && !image->blue_mask) {
        image->red_mask = visual->red_mask;
        image->green_mask = visual->green_mask;
        image->blue_mask = visual->blue_mask;
    }
    if (image->red_mask == 0 || image->green_mask == 0 || image->blue_mask == 0) {
        reason = "the X screen has no true-colour visual";
        return nullptr;
    }
    return image;
}

bool capture(::Display* connection, Drawable source, const Visual* visual, Point origin,
             const shared::ScreenScaling& scaling, gdi::Surface& screen, std::string& reason) {
    const Rect area = scaling.area();
    const Point corner{origin.x + area.left, origin.y + area.top};
    std::vector<int> sourceColumns(size_t(screen.width()));
    for (int x = 0; x < screen.width(); ++x) sourceColumns[size_t(x)] = scaling.toDisplay(Point{x, 0}).x - area.left;
    const size_t displayRowsEach = size_t((area.height() + screen.height() - 1) / screen.height());
    const int bandRows =
        std::max(1, int(kBandBytes / (size_t(std::max(1, area.width())) * sizeof(uint32_t) * displayRowsEach)));
    for (int first = 0; first < screen.height(); first += bandRows) {
        const int last = std::min(first + bandRows, screen.height()) - 1;
        // The display rows that the band's program rows take their pixels from.
        const int top = scaling.toDisplay(Point{0, first}).y - area.top;
        const int bottom = scaling.toDisplay(Point{0, last}).y - area.top + 1;
        auto image = takeBand(connection, source, visual, corner, area.width(), top, bottom, reason);
        if (!image) return false;
        const bool plain = isPlainRgb32(*image);
        const VisualChannel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
        for (int y = first; y <= last; ++y) {
            const int sourceY = scaling.toDisplay(Point{0, y}).y - area.top - top;
            auto* row = reinterpret_cast<const uint32_t*>(image->data +
                                                          size_t(sourceY) * size_t(image->bytes_per_line));
            uint32_t* out = screen.row(y);
            for (int x = 0; x < screen.width(); ++x) {
                const int sourceX = sourceColumns[size_t(x)];
                if (plain) {
                    out[x] = row[sourceX] & 0xFFFFFF;
                } else {
                    unsigned long pixel = XGetPixel(image.get(), sourceX, sourceY);
                    out[x] = (red.byteOf(pixel) << 16) | (green.byteOf(pixel) << 8) | blue.byteOf(pixel);
                }
            }
        }
    }
    screen.markChanged(screen.bounds());
    return true;
}

}  // namespace

bool captureRootWindow(::Display* connection, Point origin, const shared::ScreenScaling& scaling, gdi::Surface& screen,
                       std::string& reason) {
    return capture(connection, DefaultRootWindow(connection), nullptr, origin, scaling, screen, reason);
}

bool capturePixmap(::Display* connection, Pixmap source, const Visual* visual, const shared::ScreenScaling& scaling,
                   gdi::Surface& screen, std::string& reason) {
    return capture(connection, source, visual, {0, 0}, scaling, screen, reason);
}

}  // namespace velquin::x11
