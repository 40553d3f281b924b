/*
 * Keeps a window's picture in client memory and gets it to the X server by one of three routes:
 * shared memory, an XImage laid straight over the pixels, or an XImage filled by conversion.
 * resize() chooses the route and sets up the pixels, so it has to come before drawing or sending.
 * Drawing goes through row() or rows(), then a put clips its areas and sends them. Shared puts set
 * unread_, which waitUntilRead() clears.
 */
#include "WindowImage.h"

#include <algorithm>
#include <cstdlib>

#include "VisualChannel.h"

namespace velquin::x11 {

namespace {

// Copies come from a pixmap, which nothing covers: they need no exposure events.
GC makeGc(::Display* connection, ::Window window) {
    XGCValues values{};
    values.graphics_exposures = False;
    return XCreateGC(connection, window, GCGraphicsExposures, &values);
}

}  // namespace

bool WindowImage::supports(const XWindowAttributes& window, std::string& reason) {
    const Visual* visual = window.visual;
    // Palette visuals have zero masks, and convert() builds its channels from these masks, so all
    // three must be present.
    if (visual && visual->red_mask && visual->green_mask && visual->blue_mask) return true;
    reason = "the window's visual is not true colour";
    return false;
}

WindowImage::WindowImage(::Display* connection, ::Window window, const XWindowAttributes& attributes)
    : connection_(connection),
      window_(window),
      visual_(attributes.visual),
      depth_(attributes.depth),
      gc_(makeGc(connection, window)),
      shareable_(XShmQueryExtension(connection)) {}

WindowImage::~WindowImage() {
    release();
    XFreeGC(connection_, gc_);
}

void WindowImage::release() {
    if (serverCopy_) XFreePixmap(connection_, serverCopy_);
    serverCopy_ = 0;
    shared_.reset();
    unread_ = false;
    if (!image_) return;
    // The pixels of a direct image are not Xlib's to free.
    if (direct_) image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    ownPixels_.clear();
}

void WindowImage::resize(Size size) {
    release();
    size_ = size;
    if (shareable_ && depth_ == 24) shared_ = ShmImage::create(connection_, visual_, depth_, size);
    if (!shared_) {
        // Not tried again: what failed once (a server over a network) fails every time.
        shareable_ = false;
        makePlain(size);
        return;
    }
    pixels_ = shared_->pixels();
    stride_ = shared_->stride();
}

void WindowImage::makePlain(Size size) {
    ownPixels_.assign(size_t(size.width) * size_t(size.height), 0);
    pixels_ = ownPixels_.data();
    stride_ = size_t(size.width);
    // The data stays null until the layout is known: Xlib works out bytes_per_line with rows
    // padded to 32 bits. At 16 bits a pixel, 101 pixels take 202 bytes, padded to 204.
    image_ = XCreateImage(connection_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(size.width),
                          unsigned(size.height), 32, 0);
    direct_ = depth_ == 24 && plainRgb32(*image_) && size_t(image_->bytes_per_line) == stride_ * 4;
    if (direct_) {
        image_->data = reinterpret_cast<char*>(pixels_);
        return;
    }
    // XDestroyImage() in release() frees this block, so it has to come from malloc's family.
    // Converting the whole black picture at once also sets the opaque bits everywhere.
    image_->data = static_cast<char*>(std::calloc(size_t(image_->bytes_per_line), size_t(size.height)));
    convert({0, 0, size.width, size.height});
}

void WindowImage::convert(const Rect& area) {
    const VisualChannel red(visual_->red_mask), green(visual_->green_mask), blue(visual_->blue_mask);
    // Bits of the depth that no channel uses are alpha where there is any:
    // they are set, so that a compositor shows the window opaque.
    unsigned long depthMask = depth_ >= int(8 * sizeof(unsigned long)) ? ~0ul : (1ul << depth_) - 1;
    // With depth 32 and three 8-bit masks in the low 24 bits this is 0xFF000000; with depth 24 it
    // is 0.
    unsigned long opaque = depthMask & ~(red.mask | green.mask | blue.mask);
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* source = row(y);
        for (int x = area.left; x < area.right; ++x) {
            uint32_t pixel = source[x];
            XPutPixel(image_, x, y,
                      red.bitsOf(pixel >> 16 & 0xFF) | green.bitsOf(pixel >> 8 & 0xFF) | blue.bitsOf(pixel & 0xFF) |
                          opaque);
        }
    }
}

void WindowImage::put(const Rect& area) { putOne(intersect(area, {0, 0, size_.width, size_.height}), 0); }

// Callers clip: area lies in the picture's rows, which show from window row top.
void WindowImage::putOne(const Rect& area, int top) {
    if (area.empty()) return;
    const int sourceTop = area.top - top;
    if (shared_) {
        // The False asks for no completion event, so unread_ records that the server may still
        // have to read this memory.
        XShmPutImage(connection_, window_, gc_, shared_->image(), area.left, sourceTop, area.left, area.top,
                     unsigned(area.width()), unsigned(area.height()), False);
        unread_ = true;
        return;
    }
    // Only the part about to be sent is converted. XPutImage() copies it into the request, so
    // unread_ stays as it is.
    if (!direct_) convert({area.left, sourceTop, area.right, sourceTop + area.height()});
    XPutImage(connection_, window_, gc_, image_, area.left, sourceTop, area.left, area.top, unsigned(area.width()),
              unsigned(area.height()));
}

void WindowImage::put(const std::vector<Rect>& areas, int top) {
    const Rect picture{0, top, size_.width, top + size_.height};
    if (!shared_ || areas.size() < 2) {
        for (const Rect& area : areas) putOne(intersect(area, picture), top);
        return;
    }
    clip_.clear();
    Rect bounds;
    for (const Rect& area : areas) {
        const Rect clipped = intersect(area, picture);
        if (clipped.empty()) continue;
        clip_.push_back({short(clipped.left), short(clipped.top), static_cast<unsigned short>(clipped.width()),
                         static_cast<unsigned short>(clipped.height())});
        bounds = unite(bounds, clipped);
    }
    if (clip_.empty()) return;
    // One put of the bounding box, clipped to the areas: squares of 10 pixels at (0, 0) and (90,
    // 50) give a box of 100 by 60, of which only their 200 pixels are painted.
    XSetClipRectangles(connection_, gc_, 0, 0, clip_.data(), int(clip_.size()), Unsorted);
    XShmPutImage(connection_, window_, gc_, shared_->image(), bounds.left, bounds.top - top, bounds.left, bounds.top,
                 unsigned(bounds.width()), unsigned(bounds.height()), False);
    // The same gc_ serves the other puts and copies, which a clip left behind would cut.
    XSetClipMask(connection_, gc_, None);
    unread_ = true;
}

void WindowImage::putRuns(const std::vector<RowRun>& runs, int left, int right) {
    left = std::max(left, 0);
    right = std::min(right, size_.width);
    if (!shared_ || runs.empty() || left >= right) return;
    if (!serverCopy_)
        serverCopy_ = XCreatePixmap(connection_, window_, unsigned(size_.width), unsigned(size_.height),
                                    unsigned(depth_));
    int rows = 0;
    // The put starts at row 0, so it must reach the highest row used: runs for rows 3 and 7 send 8
    // rows.
    for (const RowRun& run : runs) rows = std::max(rows, run.pictureRow + 1);
    const unsigned width = unsigned(right - left);
    XShmPutImage(connection_, serverCopy_, gc_, shared_->image(), left, 0, left, 0, width,
                 unsigned(std::min(rows, size_.height)), False);
    unread_ = true;
    for (const RowRun& run : runs)
        for (int row = run.firstWindowRow; row < run.firstWindowRow + run.count; ++row)
            XCopyArea(connection_, serverCopy_, window_, gc_, left, run.pictureRow, width, 1, left, row);
}

void WindowImage::waitUntilRead() {
    if (!unread_) return;
    // The server handles a connection's requests in order, so the reply XSync() waits for comes
    // after the pending puts were read. False keeps queued events.
    XSync(connection_, False);
    unread_ = false;
}

}  // namespace velquin::x11
