/*
 * Holds a window's picture in client memory and sends rectangles of it to the X server. resize()
 * builds the pixel vector and the XImage that put() later sends, and picks one of two paths: a
 * visual laid out as 0x00RRGGBB gets an image pointing straight at the vector, while for any other
 * layout put() has convert() rewrite the rectangle in the visual's format before sending it.
 */
#include "WindowImage.h"

#include <bit>
#include <cstdlib>

namespace velquin::sdl {

namespace {

// One channel of the visual: where a byte of 0x00RRGGBB goes in an X pixel.
struct Channel {
    unsigned long mask;
    int shift;
    int bits;
    explicit Channel(unsigned long m) : mask(m), shift(std::countr_zero(m)), bits(std::popcount(m)) {}
    unsigned long place(uint32_t byte) const {
        // A 5-bit channel with mask 0xF800 keeps the byte's top five bits: 0xFF >> 3 is 31, and 31
        // << 11 is 0xF800. A 10-bit channel shifts up instead, so 0xFF becomes 0x3FC.
        unsigned long value = bits >= 8 ? (unsigned long)byte << (bits - 8) : byte >> (8 - bits);
        return (value << shift) & mask;
    }
};

// The byte order must be the client's own because the vector holds native uint32_t values. Depth
// 32 is refused even with the same masks, since its spare bits have to be set by convert().
bool plainRgb32(const XImage& image, int depth) {
    return depth == 24 && image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 &&
           image.blue_mask == 0xFF &&
           image.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
}

}  // namespace

bool WindowImage::supports(const XWindowAttributes& window, std::string& reason) {
    const Visual* visual = window.visual;
    if (visual && visual->red_mask && visual->green_mask && visual->blue_mask) return true;
    reason = "the window's visual is not true colour";
    return false;
}

WindowImage::WindowImage(::Display* connection, ::Window window, const XWindowAttributes& attributes)
    : connection_(connection),
      window_(window),
      visual_(attributes.visual),
      depth_(attributes.depth),
      gc_(XCreateGC(connection, window, 0, nullptr)) {}

WindowImage::~WindowImage() {
    releaseImages();
    XFreeGC(connection_, gc_);
}

void WindowImage::releaseImages() {
    if (!image_) return;
    // The pixels of a direct image belong to the vector, not to Xlib.
    if (direct_) image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
}

void WindowImage::resize(Size size) {
    releaseImages();
    size_ = size;
    pixels_.assign(size_t(size.width) * size_t(size.height), 0);
    // With 0 for bytes per line, Xlib works out the row length itself; the calloc() below relies
    // on it.
    image_ = XCreateImage(connection_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(size.width),
                          unsigned(size.height), 32, 0);
    direct_ = plainRgb32(*image_, depth_);
    if (direct_) {
        image_->data = reinterpret_cast<char*>(pixels_.data());
        return;
    }
    // Allocated with calloc() because XDestroyImage() releases the data with free().
    image_->data = static_cast<char*>(std::calloc(size_t(image_->bytes_per_line), size_t(size.height)));
    convert({0, 0, size.width, size.height});
}

void WindowImage::convert(const Rect& area) {
    const Channel red(visual_->red_mask), green(visual_->green_mask), blue(visual_->blue_mask);
    // Bits of the depth that no channel uses are alpha where there is any:
    // they are set, so that a compositor shows the window opaque.
    unsigned long depthMask = depth_ >= int(8 * sizeof(unsigned long)) ? ~0ul : (1ul << depth_) - 1;
    // Depth 32 with three 8-bit channels gives 0xFF000000; depth 24 gives 0.
    unsigned long opaque = depthMask & ~(red.mask | green.mask | blue.mask);
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* source = row(y);
        for (int x = area.left; x < area.right; ++x) {
            uint32_t pixel = source[x];
            XPutPixel(image_, x, y,
                      red.place(pixel >> 16 & 0xFF) | green.place(pixel >> 8 & 0xFF) | blue.place(pixel & 0xFF) |
                          opaque);
        }
    }
}

void WindowImage::put(const Rect& area) {
    Rect clipped = intersect(area, {0, 0, size_.width, size_.height});
    if (clipped.empty()) return;
    if (!direct_) convert(clipped);
    XPutImage(connection_, window_, gc_, image_, clipped.left, clipped.top, clipped.left, clipped.top,
              unsigned(clipped.width()), unsigned(clipped.height()));
}

}  // namespace velquin::sdl
