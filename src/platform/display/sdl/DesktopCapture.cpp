#include "DesktopCapture.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/Surface.h"

namespace velquin::sdl {

namespace {

// Xlib reports a failed request to one process-wide handler, whose default
// ends the process; while a capture runs, it only notes the error.
std::atomic<int> trappedError{0};

extern "C" int noteError(::Display*, XErrorEvent* event) {
    trappedError.store(event->error_code);
    return 0;
}

class ErrorTrap {
public:
    explicit ErrorTrap(::Display* connection) : connection_(connection) {
        XSync(connection_, False);
        trappedError.store(0);
        previous_ = XSetErrorHandler(noteError);
    }
    ~ErrorTrap() {
        XSync(connection_, False);
        XSetErrorHandler(previous_);
    }
    int error() {
        XSync(connection_, False);
        return trappedError.load();
    }

private:
    ::Display* connection_;
    int (*previous_)(::Display*, XErrorEvent*) = nullptr;
};

// One channel of an X pixel as a byte, from its mask in the visual.
struct Channel {
    unsigned long mask;
    int shift;
    int bits;
    explicit Channel(unsigned long m)
        : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}
    uint32_t byteOf(unsigned long pixel) const {
        if (!bits) return 0;
        uint32_t value = uint32_t((pixel & mask) >> shift);
        return bits >= 8 ? value >> (bits - 8) : (value * 255u) / ((1u << bits) - 1u);
    }
};

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

bool isPlainRgb32(const XImage& image) {
    return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xFF0000 &&
           image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

}  // namespace

// The picture comes in bands of rows, so that no second copy of the whole
// screen is ever held: a capture at start-up would otherwise set the
// process's peak memory.
constexpr int kBandRows = 64;

bool captureRootWindow(::Display* connection, Point origin, const ScreenScaling& scaling, gdi::Surface& screen,
                       std::string& reason) {
    const Rect area = scaling.area();
    const Window root = DefaultRootWindow(connection);
    std::vector<int> sourceColumns(size_t(screen.width()));
    for (int x = 0; x < screen.width(); ++x) sourceColumns[size_t(x)] = scaling.toDisplay(Point{x, 0}).x - area.left;
    for (int first = 0; first < screen.height(); first += kBandRows) {
        const int last = std::min(first + kBandRows, screen.height()) - 1;
        // The display rows that the band's program rows take their pixels from.
        const int top = scaling.toDisplay(Point{0, first}).y - area.top;
        const int bottom = scaling.toDisplay(Point{0, last}).y - area.top + 1;
        std::unique_ptr<XImage, ImageDeleter> image;
        {
            ErrorTrap trap(connection);
            image.reset(XGetImage(connection, root, origin.x + area.left, origin.y + area.top + top,
                                  unsigned(area.width()), unsigned(bottom - top), AllPlanes, ZPixmap));
            if (int error = trap.error(); error != 0 || !image) {
                reason = "the X server refused to hand out the root window's picture (X error " +
                         std::to_string(error) + ")";
                return false;
            }
        }
        if (image->red_mask == 0 || image->green_mask == 0 || image->blue_mask == 0) {
            reason = "the X screen has no true-colour visual";
            return false;
        }
        const bool plain = isPlainRgb32(*image);
        const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
        for (int y = first; y <= last; ++y) {
            const int sourceY = scaling.toDisplay(Point{0, y}).y - area.top - top;
            auto* source =
                reinterpret_cast<const uint32_t*>(image->data + size_t(sourceY) * size_t(image->bytes_per_line));
            uint32_t* out = screen.row(y);
            for (int x = 0; x < screen.width(); ++x) {
                const int sourceX = sourceColumns[size_t(x)];
                if (plain) {
                    out[x] = source[sourceX] & 0xFFFFFF;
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

}  // namespace velquin::sdl
