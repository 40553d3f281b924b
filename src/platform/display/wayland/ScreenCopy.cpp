/*
 * Fills the program's screen with what the outputs show at the moment, through wlr-screencopy.
 * copyOutputs() first works out which box pixel each screen column and row shows, then has
 * copyBand() fetch every output in bands. A band takes two waits: for the compositor to describe
 * the buffer it wants, then for it to fill one. The listeners only set fields of a Frame, which
 * the waits look at. The first band that fails ends the whole copy with a reason.
 */
#include "ScreenCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "Dispatch.h"
#include "gdi/Surface.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace velquin::wayland {

namespace {

// The picture comes in bands of logical rows, so that no second copy of a
// whole output is ever held: a capture at start-up would otherwise set the
// process's peak memory.
constexpr int kBandRows = 128;
// A compositor copies at its next frame; a second is generous.
constexpr int kCopyTimeoutMs = 5000;

// What the compositor has said about one band's capture. described ends the first wait, ready the
// second, and failed either of them.
struct Frame {
    uint32_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    bool offered = false;  // an shm format this copy can read
    bool described = false;
    bool yInvert = false;
    bool ready = false;
    bool failed = false;
};

// The formats whose pixels are 32-bit words with red, green and blue bytes,
// in one order or the other.
bool readable(uint32_t format) {
    return format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888 || format == WL_SHM_FORMAT_XBGR8888 ||
           format == WL_SHM_FORMAT_ABGR8888;
}

Frame* frameOf(void* data) { return static_cast<Frame*>(data); }

// Runs once for each shm format on offer; the first readable one is kept and later ones are passed
// over. With none readable, offered stays false and copyBand() gives up.
void onBuffer(void* data, zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width, uint32_t height,
              uint32_t stride) {
    Frame* f = frameOf(data);
    if (!f->offered && readable(format)) {
        *f = {format, width, height, stride, true, false, false, false, false};
    }
    // Before version 3 the one buffer event is all there is.
    if (zwlr_screencopy_frame_v1_get_version(frame) < 3) f->described = true;
}
void onFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
    // Sent after the copy and before ready, so yInvert is settled by the time the rows are read.
    frameOf(data)->yInvert = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}
void onReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) { frameOf(data)->ready = true; }
void onFailed(void* data, zwlr_screencopy_frame_v1*) { frameOf(data)->failed = true; }
void onDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void onDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
void onBufferDone(void* data, zwlr_screencopy_frame_v1*) { frameOf(data)->described = true; }

const zwlr_screencopy_frame_v1_listener frameListener = {onBuffer, onFlags,  onReady,     onFailed,
                                                         onDamage, onDmabuf, onBufferDone};

// Shared memory that the compositor copies one band into.
class BandMemory {
public:
    // Also cleans up after a make() that stopped halfway: each member starts at the value that
    // means it was not made, which for a mapping is MAP_FAILED and not null.
    ~BandMemory() {
        if (buffer) wl_buffer_destroy(buffer);
        if (pixels != MAP_FAILED) munmap(pixels, bytes);
        if (fd >= 0) close(fd);
    }
    bool make(wl_shm* shm, const Frame& frame) {
        // The stride is in bytes: 128 rows of 1920 pixels at 7680 bytes take 983040.
        bytes = size_t(frame.stride) * frame.height;
        fd = memfd_create("velquin-desktop", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, off_t(bytes)) != 0) return false;
        pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (pixels == MAP_FAILED) return false;
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(bytes));
        buffer = wl_shm_pool_create_buffer(pool, 0, int32_t(frame.width), int32_t(frame.height), int32_t(frame.stride),
                                           frame.format);
        // The buffer keeps the pool's memory in use, so the pool object is not needed after this.
        wl_shm_pool_destroy(pool);
        return true;
    }
    const uint32_t* row(const Frame& frame, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const char*>(pixels) + size_t(y) * frame.stride);
    }

    int fd = -1;
    size_t bytes = 0;
    void* pixels = MAP_FAILED;
    wl_buffer* buffer = nullptr;
};

struct FrameDeleter {
    void operator()(zwlr_screencopy_frame_v1* frame) const { zwlr_screencopy_frame_v1_destroy(frame); }
};

// Where the program's pixels come from: the first box pixel (logical) that shows each column and row.
struct Sources {
    std::vector<int> columns;
    std::vector<int> rows;
};

// Copies output-relative logical rows [top, bottom) of `output` (at `part` in the box) into the screen.
bool copyBand(wl_display* display, Globals& globals, Output& output, const Rect& part, int top, int bottom,
              const Sources& sources, gdi::Surface& screen, std::string& reason) {
    Frame frame;
    // Declared after frame, so it is destroyed first and no event can reach a Frame that is gone.
    // The region is in the output's logical pixels, and the 0 before the output leaves the pointer
    // out of the picture.
    std::unique_ptr<zwlr_screencopy_frame_v1, FrameDeleter> request(zwlr_screencopy_manager_v1_capture_output_region(
        globals.screencopy, 0, output.object(), 0, top, part.width(), bottom - top));
    zwlr_screencopy_frame_v1_add_listener(request.get(), &frameListener, &frame);
    // The condition also ends on failed, so that a refusal does not wait out the time limit;
    // failed is therefore asked again afterwards.
    if (!dispatchUntil(
            display, [&] { return frame.described || frame.failed; }, kCopyTimeoutMs) ||
        frame.failed) {
        reason = "the compositor did not offer its picture";
        return false;
    }
    // A row shorter than four bytes for each pixel would let the reads below run past its end.
    if (!frame.offered || frame.width == 0 || frame.height == 0 || frame.stride < frame.width * 4) {
        reason = "the compositor offers its picture in no format this screen can read";
        return false;
    }
    BandMemory memory;
    if (!memory.make(globals.shm, frame)) {
        // errno is still that of the call that failed, because memory cleans up only when this
        // function returns.
        reason = std::string("cannot make memory for the desktop's picture: ") + std::strerror(errno);
        return false;
    }
    zwlr_screencopy_frame_v1_copy(request.get(), memory.buffer);
    if (!dispatchUntil(
            display, [&] { return frame.ready || frame.failed; }, kCopyTimeoutMs) ||
        frame.failed) {
        reason = "the compositor did not copy its picture";
        return false;
    }
    const bool swapped = frame.format == WL_SHM_FORMAT_XBGR8888 || frame.format == WL_SHM_FORMAT_ABGR8888;
    const int bandHeight = bottom - top;
    // Goes through the program's screen and not the band, so each screen pixel is written from one
    // source pixel at whatever scale. Rows and columns that lie outside this band or output are
    // left for other calls.
    for (int y = 0; y < screen.height(); ++y) {
        const int within = sources.rows[size_t(y)] - part.top - top;
        if (within < 0 || within >= bandHeight) continue;
        // From logical to device rows: where 128 logical rows came as 192, row 10 reads row 15, or
        // 191 - 15 = 176 when the picture is upside down.
        int sourceY = int(int64_t(within) * frame.height / bandHeight);
        if (frame.yInvert) sourceY = int(frame.height) - 1 - sourceY;
        const uint32_t* row = memory.row(frame, sourceY);
        uint32_t* out = screen.row(y);
        for (int x = 0; x < screen.width(); ++x) {
            const int across = sources.columns[size_t(x)] - part.left;
            if (across < 0 || across >= part.width()) continue;
            const uint32_t pixel = row[int64_t(across) * frame.width / part.width()];
            // Red and blue change places where needed, and the top byte is cleared: 0xFF112233 in
            // a swapped format becomes 0x332211.
            out[x] = swapped ? ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF) : pixel & 0xFFFFFF;
        }
    }
    return true;
}

}  // namespace

// outputs must be in the order the layout was made from, since one index serves both. On failure
// the bands already copied stay in the screen, but it is not marked changed.
bool copyOutputs(wl_display* display, Globals& globals, const std::vector<Output*>& outputs, const OutputLayout& layout,
                 const shared::ScreenScaling& scaling, gdi::Surface& screen, std::string& reason) {
    if (!globals.screencopy) {
        reason = "the compositor lets no client copy its picture";
        return false;
    }
    Sources sources;
    // Worked out once, because every band of every output looks through all of them.
    for (int x = 0; x < screen.width(); ++x) sources.columns.push_back(scaling.toDisplay(Point{x, 0}).x);
    for (int y = 0; y < screen.height(); ++y) sources.rows.push_back(scaling.toDisplay(Point{0, y}).y);
    for (size_t i = 0; i < outputs.size(); ++i) {
        const Rect part = layout.logicalPart(i);
        for (int top = 0; top < part.height(); top += kBandRows) {
            // The last band may be shorter: 1080 rows make eight bands of 128 and one of 56.
            const int bottom = std::min(top + kBandRows, part.height());
            if (!copyBand(display, globals, *outputs[i], part, top, bottom, sources, screen, reason)) return false;
        }
    }
    screen.markChanged(screen.bounds());
    return true;
}

}  // namespace velquin::wayland
