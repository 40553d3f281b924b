// What is to be painted: the windows' update regions, the areas that a
// window uncovers when it goes or moves (the windows below are invalidated
// there and the desktop is painted from its wallpaper), the pixels that a
// CS_SAVEBITS window keeps, and the device contexts of windows.
#pragma once

#include <optional>

#include "MessageQueue.h"
#include "base/Geometry.h"
#include "base/Region.h"
#include "gdi/PackedPicture.h"
#include "gdi/Surface.h"
#include "windows.h"

namespace velquin::user {

class User;
struct Window;

class Painting {
public:
    explicit Painting(User& user) : user_(user) {}

    // Adds to the update region an area in client coordinates (all of the
    // client area when none); erase asks for WM_ERASEBKGND first.
    void invalidate(HWND window, std::optional<Rect> clientArea, bool erase);
    void validate(HWND window);
    // The window and its shown descendants, wholly.
    void invalidateWithDescendants(HWND window);
    // A part of the screen that no longer shows what covered it.
    void expose(const Region& screenArea);
    // The update region in client coordinates (for tests and the dialog manager).
    Region updateRegion(HWND window) const;

    // The first window in painting order that has something to paint.
    HWND windowNeedingPaint(const MessageFilter& filter) const;
    // UpdateWindow: WM_PAINT at once, when there is something to paint.
    void updateNow(HWND window);
    // What BeginPaint and EndPaint did for a window that has no painting of
    // its own: validate, and erase the background in what was invalid.
    void paint(HWND window);

    // BeginPaint: the frame's WM_NCPAINT when one is due, then the update
    // region is taken and validated, and WM_ERASEBKGND is sent when an erase
    // was asked for. The DC draws in the client area, clipped to what was
    // invalid. The window's caret hides from BeginPaint to EndPaint.
    struct PaintInfo {
        HDC dc;
        bool eraseLeftToProgram = false;  // WM_ERASEBKGND answered 0
        Rect area;                        // the invalid part's bounds, in client coordinates
    };
    std::optional<PaintInfo> beginPaint(HWND window);
    void endPaint(HWND window, HDC dc);

    // Frames and captions: WM_NCPAINT to every shown window whose frame is
    // due, before the client areas are painted.
    void paintPendingFrames();
    // WM_NCPAINT at once for one window, as WM_NCACTIVATE and SetWindowText need.
    void repaintFrame(HWND window);
    // A DC for the whole window, frame included, clipped to what shows.
    HDC getWindowDC(HWND window);

    // The screen under a CS_SAVEBITS window that is being shown.
    void saveBitsUnder(Window& window);
    // Puts the kept pixels back where the window showed; false when none are kept.
    bool restoreSavedBits(Window& window, const Region& screenArea);
    // Pixels kept by windows above a change are stale where it happened.
    void forgetSavedBitsAbove(HWND changed, const Rect& screenArea);

    // A window's DC: its client area, clipped to what shows; the screen's for no window.
    HDC getDC(HWND window);
    bool releaseDC(HDC dc);

    void setDesktopPicture();

private:
    void paintDesktop(const Region& screenArea);
    // True when the screen shows the desktop picture all over area.
    bool showsDesktopPicture(const Rect& area) const;
    bool ancestorStillPaints(const Window& window) const;
    void addToUpdate(Window& window, const Region& screenArea, bool erase);

    User& user_;
    // The desktop as the run began, shown again where no window covers it.
    std::optional<gdi::PackedPicture> desktopPicture_;
};

}  // namespace velquin::user
