#include "DesktopCapture.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ShmImage.h"
#include "VisualChannel.h"
#include "XConnection.h"
#include "gdi/Surface.h"

namespace velquin::x11 {

namespace {

// XDestroyImage frees the pixel data along with the structure, so a band's memory goes before the
// next loop pass.
struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// The picture comes in bands of rows, so that no second copy of the whole
// screen is ever held: a capture at start-up would otherwise set the
// process's peak memory. A band is about a quarter of a megabyte of the
// display's pixels, whatever its width and the scaling. Where the server
// can write into our memory the bands come that way, one segment for all:
// over the connection a 4K desktop cost its 33 MB copied through the
// socket on both sides, most of the program's start.
constexpr size_t kBandBytes = size_t(1) << 18;

// A pixmap has no visual: its pixels are those of the window it was made
// for, whose visual the caller knows. Xlib leaves the image's masks empty.
void takeMasks(XImage& image, const Visual* visual) {
    if (!visual || image.red_mask || image.green_mask || image.blue_mask) return;
    image.red_mask = visual->red_mask;
    image.green_mask = visual->green_mask;
    image.blue_mask = visual->blue_mask;
}

// Reads display rows [top, bottom) of the area into the shared image, whose
// rows are the area's width. An error, which makes the read fail, goes to
// the caller's trap.
bool takeSharedBand(::Display* connection, Drawable source, const Visual* visual, ShmImage& band, Point corner, int top,
                    int bottom) {
    // The image's height says how many rows come; the segment holds a whole band.
    XImage& image = *band.image();
    const int rows = image.height;
    image.height = bottom - top;
    const bool read = XShmGetImage(connection, source, &image, corner.x, corner.y + top, AllPlanes);
    image.height = rows;
    takeMasks(image, visual);
    return read;
}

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
    takeMasks(*image, visual);
    if (image->red_mask == 0 || image->green_mask == 0 || image->blue_mask == 0) {
        reason = "the X screen has no true-colour visual";
        return nullptr;
    }
    return image;
}

// A program row from a row of the display's pixels: sourceColumns says which pixel each takes.
void copyRow(const XImage& image, const uint32_t* row, int sourceY, const std::vector<int>& sourceColumns,
             bool identity, uint32_t* out) {
    const int width = int(sourceColumns.size());
    if (plainRgb32(image)) {
        if (identity) {
            for (int x = 0; x < width; ++x) out[x] = row[x] & 0xFFFFFF;
        } else {
            for (int x = 0; x < width; ++x) out[x] = row[sourceColumns[size_t(x)]] & 0xFFFFFF;
        }
        return;
    }
    const VisualChannel red(image.red_mask), green(image.green_mask), blue(image.blue_mask);
    for (int x = 0; x < width; ++x) {
        unsigned long pixel = XGetPixel(const_cast<XImage*>(&image), sourceColumns[size_t(x)], sourceY);
        out[x] = (red.byteOf(pixel) << 16) | (green.byteOf(pixel) << 8) | blue.byteOf(pixel);
    }
}

// A GC for copies from the root window as it shows (the windows on it
// included) into a pixmap, which sends no exposure events.
GC copyingGc(::Display* connection, Drawable drawable) {
    XGCValues values{};
    values.subwindow_mode = IncludeInferiors;
    values.graphics_exposures = False;
    return XCreateGC(connection, drawable, GCSubwindowMode | GCGraphicsExposures, &values);
}

// The display rows that program rows [first, last] take their pixels from,
// copied on the server to the first rows of `picked`: where the program's
// screen is smaller than the display, only those rows then come to us.
void pickRows(::Display* connection, Drawable source, Pixmap picked, GC gc, Point corner, int width,
              const shared::ScreenScaling& scaling, int first, int last) {
    const int areaTop = scaling.area().top;
    for (int y = first; y <= last; ++y) {
        const int displayRow = scaling.toDisplay(Point{0, y}).y - areaTop;
        XCopyArea(connection, source, picked, gc, corner.x, corner.y + displayRow, unsigned(width), 1, 0, y - first);
    }
}

bool capture(::Display* connection, Drawable source, Visual* visual, int depth, Point origin,
             const shared::ScreenScaling& scaling, gdi::Surface& screen, std::string& reason) {
    const Rect area = scaling.area();
    const Point corner{origin.x + area.left, origin.y + area.top};
    std::vector<int> sourceColumns(size_t(screen.width()));
    for (int x = 0; x < screen.width(); ++x) sourceColumns[size_t(x)] = scaling.toDisplay(Point{x, 0}).x - area.left;
    const bool identity = area.width() == screen.width();
    const size_t displayRowsEach = size_t((area.height() + screen.height() - 1) / screen.height());
    const int bandRows =
        std::max(1, int(kBandBytes / (size_t(std::max(1, area.width())) * sizeof(uint32_t) * displayRowsEach)));
    const int bandDisplayRows = std::min(area.height(), bandRows * int(displayRowsEach));
    std::unique_ptr<ShmImage> shared =
        visual ? ShmImage::create(connection, visual, depth, {area.width(), bandDisplayRows}) : nullptr;
    // One trap for all the shared reads: each waits for its reply anyway.
    std::optional<XErrorTrap> trap;
    if (shared) trap.emplace(connection);
    // Where display rows are skipped, the server picks the rows a band
    // needs into a pixmap first, and the segment holds that many more
    // program rows: a 4K desktop comes in half the round trips at 192 dpi.
    Pixmap picked = 0;
    GC pickGc = nullptr;
    if (shared && displayRowsEach > 1) {
        picked = XCreatePixmap(connection, source, unsigned(area.width()), unsigned(bandDisplayRows), unsigned(depth));
        pickGc = copyingGc(connection, picked);
    }
    auto dropPicked = [&] {
        if (!picked) return;
        XFreeGC(connection, pickGc);
        XFreePixmap(connection, picked);
        picked = 0;
    };
    for (int first = 0; first < screen.height();) {
        const int last = std::min(first + (picked ? bandDisplayRows : bandRows), screen.height()) - 1;
        // The display rows that the band's program rows take their pixels from.
        const int top = scaling.toDisplay(Point{0, first}).y - area.top;
        const int bottom = scaling.toDisplay(Point{0, last}).y - area.top + 1;
        bool read = false;
        if (picked) {
            pickRows(connection, source, picked, pickGc, corner, area.width(), scaling, first, last);
            // A copy the server refused (a source of another depth) says so
            // only by its error, which came before the read's reply.
            read = takeSharedBand(connection, picked, visual, *shared, {0, 0}, 0, last - first + 1) &&
                   trap->errorSoFar() == 0;
        } else if (shared) {
            // A drawable whose depth or visual the segment's image does not
            // match (a daemon's window of its own visual) is read over the connection.
            read = takeSharedBand(connection, source, visual, *shared, corner, top, bottom);
        }
        // Once a shared read fails, every band comes over the connection.
        if (shared && !read) {
            shared.reset();
            trap.reset();
            dropPicked();
        }
        std::unique_ptr<XImage, ImageDeleter> own;
        if (!shared) {
            // Nothing is picked any more then: the pixmap went with the segment.
            own = takeBand(connection, source, visual, corner, area.width(), top, bottom, reason);
            if (!own) return false;
        }
        const XImage& image = shared ? *shared->image() : *own;
        for (int y = first; y <= last; ++y) {
            const int sourceY = picked ? y - first : scaling.toDisplay(Point{0, y}).y - area.top - top;
            auto* row = reinterpret_cast<const uint32_t*>(image.data + size_t(sourceY) * size_t(image.bytes_per_line));
            copyRow(image, row, sourceY, sourceColumns, identity, screen.row(y));
        }
        first = last + 1;
    }
    dropPicked();
    screen.markChanged(screen.bounds());
    return true;
}

}  // namespace

bool captureRootWindow(::Display* connection, Point origin, const shared::ScreenScaling& scaling, gdi::Surface& screen,
                       std::string& reason) {
    const int number = DefaultScreen(connection);
    return capture(connection, DefaultRootWindow(connection), DefaultVisual(connection, number),
                   DefaultDepth(connection, number), origin, scaling, screen, reason);
}

Pixmap copyOfRootArea(::Display* connection, const Rect& area) {
    const int number = DefaultScreen(connection);
    const ::Window root = RootWindow(connection, number);
    XErrorTrap trap(connection);
    Pixmap copy = XCreatePixmap(connection, root, unsigned(area.width()), unsigned(area.height()),
                                unsigned(DefaultDepth(connection, number)));
    GC gc = copyingGc(connection, root);
    XCopyArea(connection, root, copy, gc, area.left, area.top, unsigned(area.width()), unsigned(area.height()), 0, 0);
    XFreeGC(connection, gc);
    if (trap.error() == 0) return copy;
    XFreePixmap(connection, copy);
    return 0;
}

bool capturePixmap(::Display* connection, Pixmap source, Visual* visual, int depth,
                   const shared::ScreenScaling& scaling, gdi::Surface& screen, std::string& reason) {
    return capture(connection, source, visual, depth, {0, 0}, scaling, screen, reason);
}

}  // namespace velquin::x11
