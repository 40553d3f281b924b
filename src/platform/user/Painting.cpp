/*
 * Records what each window still has to paint, as an update region in client coordinates plus
 * flags for the frame and the erase, and turns these into messages later. Screen areas reach the
 * record through addToUpdate; beginPaint takes it, clears it and makes a clipped DC, which
 * endPaint releases. Saved pixels and the desktop picture fill uncovered screen directly, without
 * a message to a window. Sending a message can destroy windows, so they are looked up again by
 * handle where they are still needed.
 */
#include "Painting.h"

#include <algorithm>

#include "Caret.h"
#include "User.h"
#include "Window.h"
#include "WindowTree.h"
#include "gdi/Surface.h"
#include "gdi/Gdi.h"

namespace velquin::user {

void Painting::invalidate(HWND handle, std::optional<Rect> clientArea, bool erase) {
    Window* window = user_.tree().find(handle);
    if (!window || !user_.tree().isShown(*window)) return;
    Point origin = user_.tree().clientOrigin(*window);
    Rect area = clientArea ? intersect(*clientArea, window->clientRect()) : window->clientRect();
    Region onScreen(area.translated(origin.x, origin.y));
    // A child's area can reach past its parent, where nothing of it shows, so that part is cut
    // away.
    onScreen.intersect(user_.tree().insideAncestors(*window));
    addToUpdate(*window, onScreen, erase);
    // Without WS_CLIPCHILDREN the parent paints over its children there, so they are invalid too.
    if (window->style & WS_CLIPCHILDREN) return;
    for (HWND each : user_.tree().withDescendants(handle)) {
        // The list includes the window itself, which was added above.
        if (each == handle) continue;
        Window* child = user_.tree().find(each);
        Region part = user_.tree().visibleRegion(*child);
        part.intersect(onScreen);
        addToUpdate(*child, part, erase);
    }
}

// Splits a screen area in two: anything outside the client rectangle just marks the whole frame as
// due, and the rest joins the update region in client coordinates. With the client's corner at
// (100, 50), the screen point (110, 70) is kept as (10, 20). The erase flag is only raised here,
// so a later call without erase does not cancel an earlier request.
void Painting::addToUpdate(Window& window, const Region& screenArea, bool erase) {
    if (screenArea.empty()) return;
    Rect client = user_.tree().clientScreenRect(window);
    Region inClient = screenArea;
    inClient.intersect(client);
    if (window.hasFrame()) {
        Region inFrame = screenArea;
        inFrame.subtract(client);
        if (!inFrame.empty()) window.frameInvalid = true;
    }
    if (inClient.empty()) return;
    window.update.add(inClient.translated(-client.left, -client.top));
    if (erase) window.eraseNeeded = true;
}

// Leaves frameInvalid alone, since the frame is settled separately by repaintFrame.
void Painting::validate(HWND handle) {
    if (Window* window = user_.tree().find(handle)) {
        window->update = {};
        window->eraseNeeded = false;
    }
}

void Painting::invalidateWithDescendants(HWND handle) {
    // invalidate does not go down into the children of a WS_CLIPCHILDREN window, so each
    // descendant gets its own call. Areas added twice merge in the region.
    for (HWND each : user_.tree().withDescendants(handle)) {
        Window* window = user_.tree().find(each);
        if (window->hasFrame() && user_.tree().isShown(*window)) window->frameInvalid = true;
        invalidate(each, std::nullopt, true);
    }
}

void Painting::expose(const Region& screenArea) {
    if (screenArea.empty()) return;
    WindowTree& tree = user_.tree();
    for (HWND handle : tree.inPaintOrder()) {
        Window& window = *tree.find(handle);
        Region part = tree.visibleRegion(window);
        part.intersect(screenArea);
        addToUpdate(window, part, true);
    }
    // What is left after taking away the visible top-level windows belongs to the desktop. It has
    // no window to receive WM_PAINT, so it is painted at once.
    Region desktop = screenArea;
    for (HWND top : tree.topLevel()) {
        const Window& window = *tree.find(top);
        if (window.visible()) desktop.subtract(tree.screenRect(window));
    }
    paintDesktop(desktop);
}

Region Painting::updateRegion(HWND handle) const {
    const Window* window = user_.tree().find(handle);
    return window ? window->update : Region();
}

HWND Painting::windowNeedingPaint(const MessageFilter& filter) const {
    const WindowTree& tree = user_.tree();
    // Only the update region counts here; a window with nothing but its frame due is not reported.
    for (HWND handle : tree.inPaintOrder())
        if (!tree.find(handle)->update.empty() && filter.passes(handle, WM_PAINT)) return handle;
    return HWND();
}

void Painting::updateNow(HWND handle) {
    const Window* window = user_.tree().find(handle);
    if (window && window->frameInvalid) repaintFrame(handle);
    // The handler of WM_NCPAINT may have destroyed the window or changed its update region, so the
    // pointer is fetched anew.
    window = user_.tree().find(handle);
    if (window && !window->update.empty()) user_.sendMessage(handle, WM_PAINT, 0, 0);
}

void Painting::paint(HWND handle) {
    if (auto info = beginPaint(handle)) endPaint(handle, info->dc);
}

std::optional<Painting::PaintInfo> Painting::beginPaint(HWND handle) {
    Window* window = user_.tree().find(handle);
    if (!window) return std::nullopt;
    if (window->frameInvalid) repaintFrame(handle);
    window = user_.tree().find(handle);
    if (!window) return std::nullopt;
    // Both values are copied first because validate clears them. Whatever is invalidated while
    // WM_ERASEBKGND is handled then collects in a fresh region and is not lost.
    Region invalid = window->update;
    bool erase = window->eraseNeeded;
    // BeginPaint validated before it sent WM_ERASEBKGND.
    validate(handle);
    Point origin = user_.tree().clientOrigin(*window);
    Region clip = invalid.translated(origin.x, origin.y);
    // Part of the invalid area may have been covered since it was recorded, so the clip is cut to
    // what shows now.
    clip.intersect(user_.tree().clientVisibleRegion(*window));
    gdi::Gdi& gdi = user_.gdi();
    PaintInfo info;
    info.dc = gdi.createDC(origin, clip.rectangles());
    // Returns before paintBegins, so a call that yields nothing must not be matched by endPaint.
    if (!info.dc) return std::nullopt;
    info.area = clip.bounds().translated(-origin.x, -origin.y);
    user_.caret().paintBegins(handle);
    if (erase && !clip.empty())
        info.eraseLeftToProgram = user_.sendMessage(handle, WM_ERASEBKGND, WPARAM(info.dc.value), 0) == 0;
    return info;
}

void Painting::endPaint(HWND window, HDC dc) {
    user_.gdi().releaseDC(dc);
    user_.caret().paintEnds(window);
}

void Painting::paintPendingFrames() {
    WindowTree& tree = user_.tree();
    for (HWND handle : tree.inPaintOrder()) {
        const Window* window = tree.find(handle);
        // The null check matters because WM_NCPAINT for an earlier window may have destroyed this
        // one.
        if (window && window->frameInvalid && !ancestorStillPaints(*window)) repaintFrame(handle);
    }
}

// Children do not clip their parent: a frame painted now would be painted
// over. It waits for the child's BeginPaint, or for the loop's next turn.
bool Painting::ancestorStillPaints(const Window& window) const {
    // Climbs until find yields no parent; one ancestor with a pending update is enough to make the
    // frame wait.
    for (const Window* up = user_.tree().find(window.parent); up; up = user_.tree().find(up->parent))
        if (!up->update.empty()) return true;
    return false;
}

void Painting::repaintFrame(HWND handle) {
    Window* window = user_.tree().find(handle);
    if (!window) return;
    // Cleared before the message goes out, so a frame that becomes invalid again during WM_NCPAINT
    // stays due.
    window->frameInvalid = false;
    if (!window->hasFrame() || !user_.tree().isShown(*window)) return;
    // A wParam of 1 stands for the whole frame instead of a region handle.
    user_.sendMessage(handle, WM_NCPAINT, 1, 0);
}

HDC Painting::getWindowDC(HWND handle) {
    const Window* window = user_.tree().find(handle);
    if (!window) return HDC();
    Rect onScreen = user_.tree().screenRect(*window);
    return user_.gdi().createDC({onScreen.left, onScreen.top}, user_.tree().visibleRegion(*window).rectangles());
}

// Has to run before the window is drawn, since it reads what the screen shows at that moment.
void Painting::saveBitsUnder(Window& window) {
    gdi::Surface& screen = user_.screen();
    // Cut to the screen so that the row copies below stay within the surface.
    Rect area = intersect(user_.tree().screenRect(window), screen.bounds());
    SavedBits saved{area, {}};
    // Where only the desktop picture shows, a flag replaces the pixels, and restoring paints from
    // the picture.
    if (showsDesktopPicture(area)) {
        saved.desktop = true;
        window.savedBits = std::move(saved);
        return;
    }
    saved.pixels.reserve(size_t(area.width()) * size_t(std::max(area.height(), 0)));
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* row = screen.row(y);
        saved.pixels.insert(saved.pixels.end(), row + area.left, row + area.right);
    }
    window.savedBits = std::move(saved);
}

// The saved bits serve once: either way of restoring drops them, including the parts outside
// screenArea.
bool Painting::restoreSavedBits(Window& window, const Region& screenArea) {
    if (!window.savedBits) return false;
    const SavedBits& saved = *window.savedBits;
    gdi::Surface& screen = user_.screen();
    Region back = screenArea;
    back.intersect(saved.area);
    if (saved.desktop) {
        paintDesktop(back);
        window.savedBits.reset();
        return true;
    }
    for (const Rect& r : back.rectangles()) {
        for (int y = r.top; y < r.bottom; ++y) {
            // Pixels lie row after row at the saved area's width. For an area at (100, 50) that is
            // 200 wide, the screen pixel (110, 52) is at 2 * 200 + 10 = 410.
            const uint32_t* from = saved.pixels.data() + size_t(y - saved.area.top) * size_t(saved.area.width()) +
                                   size_t(r.left - saved.area.left);
            std::copy(from, from + r.width(), screen.row(y) + r.left);
        }
        screen.markChanged(r);
    }
    window.savedBits.reset();
    return true;
}

void Painting::forgetSavedBitsAbove(HWND changed, const Rect& screenArea) {
    WindowTree& tree = user_.tree();
    for (HWND handle : tree.inPaintOrder()) {
        Window& window = *tree.find(handle);
        // Any overlap discards the whole copy, as it is not patched. The changed window keeps its
        // own, which holds what lies beneath it.
        if (window.savedBits && handle != changed && tree.isAbove(handle, changed) &&
            !intersect(window.savedBits->area, screenArea).empty())
            window.savedBits.reset();
    }
}

HDC Painting::getDC(HWND handle) {
    gdi::Gdi& gdi = user_.gdi();
    // Without a window the origin is the screen's corner, so client and screen coordinates are the
    // same.
    if (!handle) return gdi.createDC({0, 0}, {user_.screen().bounds()});
    const Window* window = user_.tree().find(handle);
    if (!window) return HDC();
    return gdi.createDC(user_.tree().clientOrigin(*window), user_.tree().clientVisibleRegion(*window).rectangles());
}

bool Painting::releaseDC(HDC dc) { return user_.gdi().releaseDC(dc); }

bool Painting::showsDesktopPicture(const Rect& area) const {
    return desktopPicture_ && desktopPicture_->isShownOn(user_.screen(), area);
}

// Captures the screen as it stands, so it must be called while no window shows, or that window
// would become part of the desktop.
void Painting::setDesktopPicture() { desktopPicture_.emplace(user_.screen()); }

void Painting::paintDesktop(const Region& screenArea) {
    gdi::Surface& screen = user_.screen();
    Region area = screenArea;
    area.intersect(screen.bounds());
    for (const Rect& r : area.rectangles()) {
        if (desktopPicture_)
            desktopPicture_->copyTo(screen, r);
        else
            for (int y = r.top; y < r.bottom; ++y) std::fill(screen.row(y) + r.left, screen.row(y) + r.right, 0u);
        screen.markChanged(r);
    }
}

}  // namespace velquin::user
