/*
 * Carries a window through its life: a record is built and put into the tree, the creation
 * messages run, and later calls show, move, raise, disable or destroy it and tell painting,
 * activation and the pointer what follows. A message may run a procedure that destroys the window,
 * so a record is looked up again by its handle after a send before it is used. Changes of
 * visibility and place note what the pointer is over first, then change the record, ask for
 * repainting, and last bring the input capture and the pointer up to date.
 */
#include "WindowManager.h"

#include <algorithm>
#include <cstring>

#include "Activation.h"
#include "FarPointers.h"
#include "MessageQueue.h"
#include "MonitorPlacement.h"
#include "Mouse.h"
#include "Painting.h"
#include "SystemMenus.h"
#include "Timers.h"
#include "User.h"
#include "Window.h"
#include "WindowClasses.h"
#include "WindowTree.h"
#include "display/Display.h"
#include "gdi/Surface.h"

namespace velquin::user {

// A child needs a parent that the tree can find; a popup may come without an owner, but one that
// is named must exist. Both checks come before a handle is taken.
Window* WindowManager::makeWindow(const CreateParams& params) {
    const WindowClass* windowClass = user_.classes().find(params.className);
    if (!windowClass) return nullptr;
    WindowTree& tree = user_.tree();
    bool child = (params.style & WS_CHILD) != 0;
    if ((child || params.parent) && !tree.find(params.parent)) return nullptr;
    auto window = std::make_unique<Window>();
    window->handle = tree.newHandle();
    window->windowClass = windowClass;
    // The window shows only once it has been created, as ShowWindow would show it.
    window->style = params.style & ~WS_VISIBLE;
    window->exStyle = params.exStyle;
    // A negative width or height becomes zero and the top left corner stays: a left of 10 with a
    // right of 4 is stored as 10 to 10.
    window->rect = {params.rect.left, params.rect.top, params.rect.left + std::max(params.rect.width(), 0),
                    params.rect.top + std::max(params.rect.height(), 0)};
    // Children are left out because their rectangle is in the parent's client coordinates, which
    // say nothing about monitors.
    if (!child) window->rect = onOneMonitor(window->rect, user_.display().monitors());
    if (child) {
        window->parent = params.parent;
        window->id = params.menu.value;
    } else if (params.parent) {
        // The owner is always a top-level window: a popup made with a dialog's button as its
        // parent is owned by the dialog.
        window->owner = tree.topLevelOf(params.parent);
        // A window owned by a topmost window stays above it, so it is topmost too.
        if (tree.find(window->owner)->topmost()) window->exStyle |= WS_EX_TOPMOST;
    }
    // Worked out only now because the topmost bit may just have been added, and both style words
    // go into the insets.
    window->frame = frameInsetsFor(window->style, window->exStyle);
    window->instance = params.instance;
    window->text = params.windowName ? params.windowName : "";
    return &tree.insert(std::move(window));
}

HWND WindowManager::create(const CreateParams& params) { return createWith(params, nullptr); }

// The order is prepare, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, then showing. The caller gets a
// null handle if the window is gone by the end, even when its own procedure destroyed it.
HWND WindowManager::createWith(const CreateParams& params, const std::function<void(Window&)>& prepare) {
    Window* window = makeWindow(params);
    if (!window) return HWND();
    if (prepare) prepare(*window);
    HWND handle = window->handle;
    WindowTree& tree = user_.tree();
    // Zero is also the answer when the window vanished during the message, so the lookup tells the
    // two apart. A refusal here brings WM_NCDESTROY without WM_DESTROY.
    if (user_.sendMessage(handle, WM_NCCREATE, 0, 0) == 0) {
        if (tree.find(handle)) {
            user_.sendMessage(handle, WM_NCDESTROY, 0, 0);
            forgetDestroyed(handle);
        }
        return HWND();
    }
    if (!tree.find(handle)) return HWND();
    LRESULT created = user_.sendMessage(handle, WM_CREATE, 0, 0);
    if (!tree.find(handle)) return HWND();
    // From WM_CREATE on, a refusal takes the full way out, so the window hears WM_DESTROY as well.
    if (created == -1) {
        destroy(handle);
        return HWND();
    }
    // Read from the record again, since the WM_CREATE handler may have moved or sized the window.
    Rect rect = tree.find(handle)->rect;
    user_.sendMessage(handle, WM_SIZE, 0, MAKELONG(WORD(rect.width()), WORD(rect.height())));
    user_.sendMessage(handle, WM_MOVE, 0, MAKELONG(WORD(rect.left), WORD(rect.top)));
    // The wish to be visible is taken from the parameters because makeWindow cleared that bit in
    // the record.
    if ((params.style & WS_VISIBLE) && tree.find(handle)) show(handle, SW_SHOW);
    return tree.find(handle) ? handle : HWND();
}

bool WindowManager::show(HWND handle, short command) {
    Window* window = user_.tree().find(handle);
    if (!window) return false;
    bool wasVisible = window->visible();
    if (command == SW_HIDE) {
        if (wasVisible) becomeHidden(*window, false);
        return wasVisible;
    }
    if (!wasVisible) becomeVisible(*window);
    // The WM_SHOWWINDOW handler may have destroyed the window, which would leave the earlier
    // pointer dangling.
    window = user_.tree().find(handle);
    // Other showing commands activate a top-level window even if it was visible already.
    bool activates = command != SW_SHOWNOACTIVATE && command != SW_SHOWNA;
    if (window && !window->isChild() && window->visible() && activates) user_.activation().activate(handle, WA_ACTIVE);
    return wasVisible;
}

void WindowManager::becomeVisible(Window& shown) {
    HWND handle = shown.handle;
    HWND before = user_.windowUnderPointer();
    user_.sendMessage(handle, WM_SHOWWINDOW, TRUE, 0);
    Window* window = user_.tree().find(handle);
    // The handler may have shown the window itself through a nested call; going on would save and
    // invalidate a second time.
    if (!window || window->visible()) return;
    window->style |= WS_VISIBLE;
    Rect onScreen = user_.tree().screenRect(*window);
    user_.painting().forgetSavedBitsAbove(handle, onScreen);
    // A child under a hidden ancestor gets its style bit and nothing more, as none of it is on the
    // screen yet.
    if (user_.tree().isShown(*window)) {
        // Must come before the window is painted, while the screen still holds the pixels beneath
        // it.
        if (window->windowClass->style & CS_SAVEBITS) user_.painting().saveBitsUnder(*window);
        user_.painting().invalidateWithDescendants(handle);
    }
    updateInputCapture();
    user_.pointerWindowMayHaveChanged(before);
}

void WindowManager::becomeHidden(Window& hidden, bool destroying) {
    HWND handle = hidden.handle;
    HWND before = user_.windowUnderPointer();
    if (!destroying) user_.sendMessage(handle, WM_SHOWWINDOW, FALSE, 0);
    Window* window = user_.tree().find(handle);
    if (!window || !window->visible()) return;
    WindowTree& tree = user_.tree();
    // Taken while the window still counts as visible: this is the area that something else must
    // fill afterwards.
    Region uncovered = tree.visibleRegion(*window);
    user_.painting().forgetSavedBitsAbove(handle, tree.screenRect(*window));
    window->style &= ~WS_VISIBLE;
    // Hidden windows owe no painting. The window's own saved bits are kept here because restoring
    // them is the next step.
    for (HWND each : tree.withDescendants(handle)) {
        user_.painting().validate(each);
        if (each != handle) tree.find(each)->savedBits.reset();
    }
    if (!user_.painting().restoreSavedBits(*window, uncovered)) user_.painting().expose(uncovered);
    user_.activation().windowGoing(handle);
    updateInputCapture();
    user_.pointerWindowMayHaveChanged(before);
}

bool WindowManager::move(HWND handle, const Rect& rect, bool repaint, MovedBy by) {
    WindowTree& tree = user_.tree();
    Window* window = tree.find(handle);
    if (!window) return false;
    HWND before = user_.windowUnderPointer();
    bool shown = tree.isShown(*window);
    // The area left behind has to be measured before the rectangle changes.
    Region uncovered = shown ? tree.visibleRegion(*window) : Region();
    // Pixels saved by windows above go stale at both places, so this is done for the old rectangle
    // here and again for the new one.
    user_.painting().forgetSavedBitsAbove(handle, tree.screenRect(*window));
    window->savedBits.reset();
    Rect old = window->rect;
    window->rect = {rect.left, rect.top, rect.left + std::max(rect.width(), 0), rect.top + std::max(rect.height(), 0)};
    if (!window->isChild() && by == MovedBy::Program)
        window->rect = onOneMonitor(window->rect, user_.display().monitors());
    Rect now = window->rect;
    user_.painting().forgetSavedBitsAbove(handle, tree.screenRect(*window));
    // Without repaint nothing at all is repainted, as on the platform.
    if (shown && repaint) {
        user_.painting().expose(uncovered);
        user_.painting().invalidateWithDescendants(handle);
    }
    // Compared after the fit to a monitor, so only a real change is reported. Going from
    // 10,10,110,60 to 20,10,120,60 keeps 100 by 50 and sends WM_MOVE alone.
    if (now.width() != old.width() || now.height() != old.height())
        user_.sendMessage(handle, WM_SIZE, 0, MAKELONG(WORD(now.width()), WORD(now.height())));
    if (now.left != old.left || now.top != old.top)
        user_.sendMessage(handle, WM_MOVE, 0, MAKELONG(WORD(now.left), WORD(now.top)));
    updateInputCapture();
    user_.pointerWindowMayHaveChanged(before);
    return true;
}

void WindowManager::raise(HWND handle) {
    WindowTree& tree = user_.tree();
    Window* window = tree.find(handle);
    if (!window) return;
    Region before = tree.visibleRegion(*window);
    // Collected first, because bringToTop reorders the list being walked.
    std::vector<HWND> owned;
    for (HWND top : tree.topLevel())
        if (tree.find(top)->owner == handle) owned.push_back(top);
    tree.bringToTop(handle);
    // Raised from the lowest up, so they keep their order: with A above B, B goes up first and A
    // lands on top of it.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) tree.bringToTop(*it);
    Region now = tree.visibleRegion(*window);
    // Only what was covered before needs painting; if that is nothing, the saved bits of other
    // windows stay valid too.
    now.subtract(before);
    if (now.empty()) return;
    // What lay above the raised window now lies below it, so the pixels it kept are stale.
    for (HWND top : tree.topLevel()) {
        Window* other = tree.find(top);
        if (other->savedBits && top != handle && tree.isAbove(handle, top)) other->savedBits.reset();
    }
    // Regions are on the screen, updates in client coordinates: with the origin at 100,50, a
    // corner at 120,60 becomes 20,10.
    Point origin = tree.clientOrigin(*window);
    for (const Rect& r : now.rectangles())
        user_.painting().invalidate(handle, r.translated(-origin.x, -origin.y), true);
}

bool WindowManager::destroy(HWND handle) {
    WindowTree& tree = user_.tree();
    Window* window = tree.find(handle);
    // The flag stops a second destruction when a handler calls destroy on a window already on its
    // way out.
    if (!window || window->destroying) return false;
    window->destroying = true;
    std::vector<HWND> owned;
    for (HWND top : tree.topLevel())
        if (tree.find(top)->owner == handle) owned.push_back(top);
    for (HWND each : owned) destroy(each);
    window = tree.find(handle);
    if (!window) return true;
    // becomeHidden reports to activation itself; a window that is not shown must still be
    // reported.
    if (tree.isShown(*window))
        becomeHidden(*window, true);
    else
        user_.activation().windowGoing(handle);
    if (!tree.find(handle)) return true;
    destroyWithChildren(handle);
    return true;
}

// WM_DESTROY runs from the parent down and WM_NCDESTROY from the children up: parent, child, then
// child, parent.
void WindowManager::destroyWithChildren(HWND handle) {
    WindowTree& tree = user_.tree();
    tree.find(handle)->destroying = true;
    user_.sendMessage(handle, WM_DESTROY, 0, 0);
    // Handlers may add or destroy children, so the list is read afresh each round instead of being
    // iterated.
    while (Window* window = tree.find(handle)) {
        if (window->children.empty()) break;
        destroyWithChildren(window->children.front());
    }
    if (!tree.find(handle)) return;
    user_.sendMessage(handle, WM_NCDESTROY, 0, 0);
    forgetDestroyed(handle);
}

// The parts that may hold the handle let go of it before the record leaves the tree; the capture
// is worked out after that, from the windows that remain.
void WindowManager::forgetDestroyed(HWND handle) {
    user_.timers().killAllOf(handle);
    user_.queue().forgetWindow(handle);
    user_.activation().forget(handle);
    user_.mouse().forget(handle);
    user_.menus().forget(handle);
    user_.tree().remove(handle);
    updateInputCapture();
}

bool WindowManager::enable(HWND handle, bool enable) {
    Window* window = user_.tree().find(handle);
    if (!window) return false;
    bool wasDisabled = !window->enabled();
    // Equal values mean a change: enabling a disabled window, or disabling an enabled one.
    // Otherwise no WM_ENABLE is sent.
    if (enable == wasDisabled) {
        if (enable) {
            window->style &= ~WS_DISABLED;
        } else {
            window->style |= WS_DISABLED;
            HWND focus = user_.activation().focus();
            // A disabled window may not keep the focus, nor may its descendants; no other window
            // is given it.
            if (focus && user_.tree().isAncestorOrSelf(handle, focus)) user_.activation().setFocus(HWND());
        }
        user_.sendMessage(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

void WindowManager::setText(HWND handle, LPCSTR text) {
    // The loan must last through the send, since lParam carries its value; a null text sends 0.
    FarPointers::Loan loan(user_.farPointers(), text);
    user_.sendMessage(handle, WM_SETTEXT, 0, text ? loan.value() : 0);
}

short WindowManager::getText(HWND handle, LPSTR buffer, short size) {
    if (!buffer || size <= 0 || !user_.tree().find(handle)) return 0;
    // Leaves an empty string if the procedure does not answer WM_GETTEXT.
    buffer[0] = '\0';
    FarPointers::Loan loan(user_.farPointers(), buffer);
    return short(user_.sendMessage(handle, WM_GETTEXT, WPARAM(size), loan.value()));
}

short WindowManager::textLength(HWND handle) {
    if (!user_.tree().find(handle)) return 0;
    return short(user_.sendMessage(handle, WM_GETTEXTLENGTH, 0, 0));
}

WORD WindowManager::windowWord(HWND handle, short index) const {
    const Window* window = user_.tree().find(handle);
    if (!window) return 0;
    switch (index) {
        case GWW_HINSTANCE: return window->instance.value;
        case GWW_HWNDPARENT: return parentOf(handle).value;
        case GWW_ID: return window->id;
        default: return 0;
    }
}

LONG WindowManager::windowLong(HWND handle, short index) const {
    const Window* window = user_.tree().find(handle);
    if (!window || index != GWL_STYLE) return 0;
    return LONG(window->style);
}

HWND WindowManager::parentOf(HWND handle) const {
    const Window* window = user_.tree().find(handle);
    if (!window) return HWND();
    return window->isChild() ? window->parent : window->owner;
}

// Input is captured while a visible topmost window covers the whole screen. On a 640 by 480
// screen, a small dialog listed before such a window sets above, then the covering window sets
// capture and takes dialog from above, so both are true.
void WindowManager::updateInputCapture() {
    WindowTree& tree = user_.tree();
    Rect screen = user_.screen().bounds();
    bool capture = false;
    bool dialog = false;
    bool above = false;  // a window shown above the next ones (the list runs from the top down)
    for (HWND top : tree.topLevel()) {
        const Window& window = *tree.find(top);
        if (!window.visible()) continue;
        Rect onScreen = tree.screenRect(window);
        if (window.topmost() && intersect(onScreen, screen) == screen) {
            // Only the first covering window from the top decides; windows between it and a lower
            // one do not count.
            if (!capture) dialog = above;
            capture = true;
        } else {
            above = true;
        }
    }
    // The display hears of changes only, so this may be called after any step that could matter.
    if (capture != capturing_) {
        capturing_ = capture;
        user_.display().captureInput(capture);
    }
    if (dialog == dialogOverCapture_) return;
    dialogOverCapture_ = dialog;
    user_.display().dialogOverCapture(dialog);
}

}  // namespace velquin::user
