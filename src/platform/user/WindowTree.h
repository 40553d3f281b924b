// Where the windows are: the records by handle, the stacking order
// (topmost windows above the rest, children above their parent), and the
// geometry that follows from it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Window.h"
#include "base/Region.h"

namespace velquin::user {

class WindowTree {
public:
    Window* find(HWND handle);
    const Window* find(HWND handle) const;

    // A handle that no live window has, not given out again soon.
    HWND newHandle();
    // Puts the window at the top of its band: among its siblings for a
    // child, among the topmost or the other top-level windows otherwise.
    Window& insert(std::unique_ptr<Window> window);
    // Takes a window out; its children must be gone already.
    void remove(HWND handle);
    void bringToTop(HWND handle);

    // Top-level windows, from the top of the screen down.
    const std::vector<HWND>& topLevel() const { return topLevel_; }
    // The window and all its descendants, the window first.
    std::vector<HWND> withDescendants(HWND handle) const;
    // Every window, top-level windows from the top down, each before its children.
    std::vector<HWND> inPaintOrder() const;

    HWND topLevelOf(HWND handle) const;
    bool isAncestorOrSelf(HWND ancestor, HWND handle) const;
    // Visible, and every ancestor visible too.
    bool isShown(const Window& window) const;
    // Enabled, and every ancestor enabled too.
    bool acceptsInput(const Window& window) const;
    // True when a lies above b on the screen.
    bool isAbove(HWND a, HWND b) const;

    // The whole window on the screen, frame included.
    Rect screenRect(const Window& window) const;
    Point clientOrigin(const Window& window) const;
    Rect clientScreenRect(const Window& window) const;
    // The part of the window's area on the screen that shows: inside its
    // ancestors' client areas and not under a window above it. Children do
    // not clip their parent, as on the platform.
    Region visibleRegion(const Window& window) const;
    // The part of that region inside the window's client area.
    Region clientVisibleRegion(const Window& window) const;
    // The window's area on the screen inside its ancestors' client areas,
    // whatever lies above it.
    Rect insideAncestors(const Window& window) const;
    // The deepest shown window under a screen point, or none.
    HWND windowAt(Point point) const;
    // How many windows the task has made since it started.
    uint64_t windowsMade() const { return windowsMade_; }

private:
    const std::vector<HWND>& siblingsOf(const Window& window) const;
    std::vector<HWND>& siblingsOf(const Window& window);
    void appendWithDescendants(HWND handle, std::vector<HWND>& out) const;
    HWND childAt(const Window& parent, Point point) const;
    // The chain from the window up to its top-level ancestor.
    std::vector<const Window*> lineage(const Window& window) const;

    std::map<WORD, std::unique_ptr<Window>> windows_;
    std::vector<HWND> topLevel_;
    static constexpr WORD kFirstHandle = 0x0100;
    static constexpr WORD kLastHandle = 0xFFEE;
    WORD nextHandle_ = kFirstHandle;
    uint64_t windowsMade_ = 0;
};

}  // namespace velquin::user
