// The program's screen shown in a window through a ScreenScaling (which may
// be the identity), with no picture of the whole window: the program draws
// into pixels held here, and what the window shows is read from them. A
// frame goes to the window as fills of the pixels its change record names,
// or, where that costs more (the intros' blits, a whole repaint), drawn
// scaled into a picture of a strip of rows and sent strip by strip. The
// window shows the same pixels either way.
//
// An expose between two presents sends what the program has drawn so far,
// a frame early; the next present sends those pixels again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <X11/Xlib.h>

#include "WindowFills.h"
#include "WindowImage.h"
#include "base/Geometry.h"
#include "display/shared/ScreenDifference.h"
#include "display/shared/ScreenScaling.h"
#include "gdi/PixelMemory.h"
#include "gdi/Surface.h"

namespace velquin::x11 {

class ScaledWindow {
public:
    ScaledWindow(::Display* connection, ::Window window, const XWindowAttributes& attributes, Size program,
                 Size windowSize, Presentation presentation);

    // The program's screen: program.width pixels a row, for the platform's surface.
    uint32_t* programPixels() { return program_.get(); }
    const shared::ScreenScaling& scaling() const { return scaling_; }
    // The window's new size; nothing is sent.
    void resize(Size windowSize);

    // For a screen drawn somewhere else than programPixels(): takes all of it.
    void takeAll(const gdi::Surface& screen);
    // Sends the screen's changes; false when there were none.
    bool present(const gdi::Surface& screen, const gdi::Surface::Changes& changes);
    // Sends these window areas (which may overlap), the bars black.
    void show(const std::vector<Rect>& areas);
    void showAll();

private:
    void makeStrip();
    // show() of one area where window rows repeat program rows.
    void showRuns(const Rect& area);
    // Sends the changes through the rectangles that cover them, as fills or as an image.
    bool presentCovering(const gdi::Surface& screen, const gdi::Surface::Changes& changes);
    shared::PixelRows programRows() { return {program_.get(), size_t(scaling_.program().width)}; }

    Presentation presentation_;
    shared::ScreenScaling scaling_;
    // Black from the start, as the platform's surface takes the memory it is
    // lent; takeAll() writes all of it where the surface is elsewhere.
    struct PixelsFree {
        size_t count;
        void operator()(uint32_t* pixels) const { gdi::PixelMemory<uint32_t>().deallocate(pixels, count); }
    };
    std::unique_ptr<uint32_t[], PixelsFree> program_;
    shared::ScreenDifference covering_;  // the rectangles an image of the frame sends
    WindowFills fills_;
    WindowImage strip_;
    std::vector<Rect> sent_;
    std::vector<Rect> inStrip_;
    std::vector<WindowImage::RowRun> runs_;
};

}  // namespace velquin::x11
