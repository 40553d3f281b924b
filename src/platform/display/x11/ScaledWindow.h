// The program's screen shown in a window through a ScreenScaling (which may
// be the identity), without a picture of the whole window: the copy of the
// program's pixels as shown is the only full-size record. A frame goes to
// the window as fills of the pixels that changed, or, where that costs more
// (the intros' blits, a whole repaint), drawn from the copy into a picture
// of a strip of rows and sent strip by strip. The window shows the same
// pixels either way.
#pragma once

#include <vector>

#include <X11/Xlib.h>

#include "WindowFills.h"
#include "WindowImage.h"
#include "core/Geometry.h"
#include "display/shared/ScreenScaling.h"
#include "display/shared/ShownScreen.h"
#include "gdi/Surface.h"

namespace velquin::x11 {

class ScaledWindow {
public:
    ScaledWindow(::Display* connection, ::Window window, const XWindowAttributes& attributes, Size program,
                 Size windowSize, Presentation presentation);

    const shared::ScreenScaling& scaling() const { return scaling_; }
    // The window's new size; nothing is sent.
    void resize(Size windowSize);

    // Takes the whole screen into the copy; nothing is sent.
    void takeAll(const gdi::Surface& screen);
    // Takes the changes and sends what differs from the copy; false when nothing did.
    bool present(const gdi::Surface& screen, const gdi::Surface::Changes& changes);
    // Sends these window areas (which may overlap) from the copy, the bars black.
    void show(const std::vector<Rect>& areas);
    void showAll();

private:
    void makeStrip();

    ::Display* connection_;
    Presentation presentation_;
    shared::ScreenScaling scaling_;
    shared::ShownScreen shown_;
    WindowFills fills_;
    WindowImage strip_;
    std::vector<Rect> sent_;
    std::vector<Rect> inStrip_;
};

}  // namespace velquin::x11
