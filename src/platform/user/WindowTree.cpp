/*
 * Keeps the window records by handle and answers questions of stacking, ancestry and geometry from
 * them. The stacking order lives in vectors that start with the uppermost window: topLevel_ for
 * top-level windows and a parent's children for child windows, with siblingsOf choosing between
 * them. Queries either climb the parent links or walk these vectors, and a child's place on the
 * screen comes from its parent's client origin. A handle in a vector must have a record in
 * windows_, because the walks use the result of find without a test.
 */
#include "WindowTree.h"

#include <algorithm>
#include <cassert>

namespace velquin::user {

Window* WindowTree::find(HWND handle) {
    auto it = windows_.find(handle.value);
    return it == windows_.end() ? nullptr : it->second.get();
}

const Window* WindowTree::find(HWND handle) const {
    auto it = windows_.find(handle.value);
    return it == windows_.end() ? nullptr : it->second.get();
}

HWND WindowTree::newHandle() {
    // Handles go round the whole space before one is used again, so a stale
    // handle names a new window only after some thirty thousand windows;
    // live ones are skipped.
    assert(windows_.size() < (kLastHandle - kFirstHandle) / 2 && "out of window handles");
    // The range holds 32632 even values from 0x0100 to 0xFFEE, and the assertion asks for fewer
    // than 32631 live windows, so a free one is found. After 0xFFEE the counter returns to 0x0100
    // and so never reaches 0, the value of no window.
    for (;;) {
        WORD handle = nextHandle_;
        nextHandle_ = nextHandle_ >= kLastHandle ? kFirstHandle : WORD(nextHandle_ + 2);
        if (!windows_.count(handle)) return HWND(handle);
    }
}

Window& WindowTree::insert(std::unique_ptr<Window> window) {
    // The reference stays good after the move below, since only the pointer changes hands and the
    // record itself stays where it is.
    Window& added = *window;
    added.creationOrder = ++windowsMade_;
    windows_[added.handle.value] = std::move(window);
    auto& siblings = siblingsOf(added);
    auto position = siblings.begin();
    // An ordinary top-level window goes before the first one that is not topmost: with T1, T2, A
    // in the list, a new B gives T1, T2, B, A. When all are topmost the search ends at the end and
    // B is appended.
    if (!added.isChild() && !added.topmost()) {
        position = std::find_if(siblings.begin(), siblings.end(), [this](HWND h) { return !find(h)->topmost(); });
    }
    siblings.insert(position, added.handle);
    return added;
}

void WindowTree::remove(HWND handle) {
    Window* window = find(handle);
    if (!window) return;
    assert(window->children.empty());
    // The list must be found and cleaned while the record still exists, because siblingsOf reads
    // the window's parent from it.
    auto& siblings = siblingsOf(*window);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    windows_.erase(handle.value);
}

void WindowTree::bringToTop(HWND handle) {
    Window* window = find(handle);
    if (!window) return;
    auto& siblings = siblingsOf(*window);
    // Taken out before the new place is sought; otherwise the handle would stand in the list
    // twice, and the search could stop at the window itself.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    auto position = siblings.begin();
    if (!window->isChild() && !window->topmost()) {
        position = std::find_if(siblings.begin(), siblings.end(), [this](HWND h) { return !find(h)->topmost(); });
    }
    siblings.insert(position, handle);
}

const std::vector<HWND>& WindowTree::siblingsOf(const Window& window) const {
    // A child's parent must still have a record here, so children have to leave the tree before
    // their parent does.
    if (window.isChild()) return find(window.parent)->children;
    return topLevel_;
}

std::vector<HWND>& WindowTree::siblingsOf(const Window& window) {
    if (window.isChild()) return find(window.parent)->children;
    return topLevel_;
}

std::vector<HWND> WindowTree::withDescendants(HWND handle) const {
    std::vector<HWND> out;
    if (find(handle)) appendWithDescendants(handle, out);
    return out;
}

void WindowTree::appendWithDescendants(HWND handle, std::vector<HWND>& out) const {
    out.push_back(handle);
    for (HWND child : find(handle)->children) appendWithDescendants(child, out);
}

std::vector<HWND> WindowTree::inPaintOrder() const {
    std::vector<HWND> out;
    for (HWND top : topLevel_) appendWithDescendants(top, out);
    return out;
}

HWND WindowTree::topLevelOf(HWND handle) const {
    const Window* window = find(handle);
    while (window && window->isChild()) {
        const Window* parent = find(window->parent);
        if (!parent) break;
        window = parent;
    }
    return window ? window->handle : HWND();
}

bool WindowTree::isAncestorOrSelf(HWND ancestor, HWND handle) const {
    // The climb ends at the first window that is not a child, so a popup's owner does not count as
    // an ancestor. An unknown handle gives false.
    for (const Window* w = find(handle); w; w = w->isChild() ? find(w->parent) : nullptr)
        if (w->handle == ancestor) return true;
    return false;
}

std::vector<const Window*> WindowTree::lineage(const Window& window) const {
    std::vector<const Window*> chain;
    for (const Window* w = &window; w; w = w->isChild() ? find(w->parent) : nullptr) chain.push_back(w);
    return chain;
}

bool WindowTree::isShown(const Window& window) const {
    for (const Window* w : lineage(window))
        if (!w->visible()) return false;
    return true;
}

bool WindowTree::acceptsInput(const Window& window) const {
    for (const Window* w : lineage(window))
        if (!w->enabled()) return false;
    return true;
}

bool WindowTree::isAbove(HWND a, HWND b) const {
    if (a == b) return false;
    auto order = inPaintOrder();
    // Painting order puts a window before what lies below it, except that a
    // parent comes before its children, which lie above it.
    if (isAncestorOrSelf(a, b)) return false;
    if (isAncestorOrSelf(b, a)) return true;
    // Neither window contains the other now, so their subtrees are separate blocks and the earlier
    // one is higher. With P above Q and C a child of P, the order is P, C, Q, and C is above Q.
    auto ia = std::find(order.begin(), order.end(), a);
    auto ib = std::find(order.begin(), order.end(), b);
    return ia < ib;
}

Rect WindowTree::screenRect(const Window& window) const {
    // Calls itself through clientOrigin, one level for each parent. A parent at 100, 50 with a
    // frame of 4 on the left and 20 on top puts a child at 10, 5 on the screen at 114, 75.
    Point origin = window.isChild() ? clientOrigin(*find(window.parent)) : Point{};
    return window.rect.translated(origin.x, origin.y);
}

Point WindowTree::clientOrigin(const Window& window) const {
    Rect onScreen = screenRect(window);
    return {onScreen.left + window.frame.left, onScreen.top + window.frame.top};
}

Rect WindowTree::clientScreenRect(const Window& window) const {
    Point origin = clientOrigin(window);
    return window.clientRect().translated(origin.x, origin.y);
}

Region WindowTree::clientVisibleRegion(const Window& window) const {
    Region region = visibleRegion(window);
    region.intersect(clientScreenRect(window));
    return region;
}

Region WindowTree::visibleRegion(const Window& window) const {
    if (!isShown(window)) return {};
    Region region(screenRect(window));
    for (const Window* w : lineage(window)) {
        // Covering windows are sought at every level, since a window above the parent hides the
        // child as well. Siblings after this one lie below it, hence the break. Their children
        // need no step of their own, because they show only inside the rectangle subtracted here.
        for (HWND sibling : siblingsOf(*w)) {
            if (sibling == w->handle) break;
            const Window* above = find(sibling);
            if (above->visible()) region.subtract(screenRect(*above));
        }
        if (w->isChild()) region.intersect(clientScreenRect(*find(w->parent)));
    }
    return region;
}

Rect WindowTree::insideAncestors(const Window& window) const {
    Rect area = screenRect(window);
    for (const Window* w : lineage(window))
        if (w->isChild()) area = intersect(area, clientScreenRect(*find(w->parent)));
    return area;
}

HWND WindowTree::windowAt(Point point) const {
    for (HWND top : topLevel_) {
        const Window* window = find(top);
        if (window->visible() && screenRect(*window).contains(point)) return childAt(*window, point);
    }
    return HWND();
}

HWND WindowTree::childAt(const Window& parent, Point point) const {
    // A point on the frame belongs to the parent itself: children are clipped to the client area,
    // even where their rectangles reach beyond it.
    if (!clientScreenRect(parent).contains(point)) return parent.handle;
    for (HWND handle : parent.children) {
        const Window* child = find(handle);
        if (child->visible() && screenRect(*child).contains(point)) return childAt(*child, point);
    }
    return parent.handle;
}

}  // namespace velquin::user
