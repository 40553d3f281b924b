// A picture of a whole window in client memory, 0x00RRGGBB a pixel, sent to
// the window by rectangles. Where the window's visual keeps its pixels that
// way (24-bit true colour, the usual case) the picture is the X image itself,
// in memory shared with a server on the same machine, which then reads the
// rectangles straight from it; other true-colour visuals get each rectangle
// converted and sent over the connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "ShmImage.h"
#include "base/Geometry.h"
#include "display/shared/PixelRows.h"

namespace velquin::x11 {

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
    uint32_t* row(int y) { return pixels_ + size_t(y) * stride_; }
    shared::PixelRows rows() { return {pixels_, stride_}; }

    // Sends the part of the picture inside area (clipped to the picture).
    // Shared memory is read when the server gets to the request: a pixel
    // that changes meanwhile shows its new value a request early, which the
    // next put of it sends anyway.
    void put(const Rect& area);
    // Sends the parts inside the areas, which may overlap. From shared
    // memory that is one request for all of them, the areas as its clip,
    // which spares the server the work of a request for each (about half a
    // microsecond a rectangle under Xvfb, a hundred rectangles a frame of
    // the saver's lines). The picture's first row goes to the window's row
    // `top`: a picture of a strip of rows serves a window taller than it.
    void put(const std::vector<Rect>& areas, int top = 0);
    // A row of the picture and the run of window rows that show it.
    struct RowRun {
        int pictureRow;
        int firstWindowRow;
        int count;
    };
    // Whether putRuns() can send this picture: from shared memory only.
    bool sendsRuns() const { return shared_ != nullptr; }
    // Sends columns [left, right) of picture rows to runs of window rows:
    // the rows go to a copy of the picture on the server once, and each
    // window row of a run is copied from there. A program's screen shown
    // twice its size is then read from our memory once a row, not twice.
    void putRuns(const std::vector<RowRun>& runs, int left, int right);
    // Returns when the server has read every put so far, so that the
    // picture may be drawn over: at once unless a put from shared memory
    // may still be waiting.
    void waitUntilRead();

private:
    void makePlain(Size size);
    void release();
    void convert(const Rect& area);
    void putOne(const Rect& area, int top);

    ::Display* connection_;
    ::Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    bool shareable_;
    Size size_;
    uint32_t* pixels_ = nullptr;
    size_t stride_ = 0;                 // pixels from one row to the next
    std::unique_ptr<ShmImage> shared_;  // the picture, where the server can read it from our memory
    std::vector<uint32_t> ownPixels_;   // else the pixels
    XImage* image_ = nullptr;           // and their image: them when direct_, else the converted ones
    bool direct_ = false;
    bool unread_ = false;           // a put from shared memory may not have been read yet
    std::vector<XRectangle> clip_;  // the areas of the last put of several
    Pixmap serverCopy_ = 0;         // of the picture, for putRuns()
};

}  // namespace velquin::x11
