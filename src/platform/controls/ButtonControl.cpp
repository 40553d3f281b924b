// A button follows a press of the mouse or of Space until its release, and
// clicks when the release comes while it shows pushed. The procedure's
// helpers come in three groups: what input does to the state, what the
// parent hears, and painting, which ButtonPainter does from the state.
#include "ButtonControl.h"

#include <algorithm>
#include <vector>

#include "ButtonPainter.h"
#include "ButtonState.h"
#include "ControlClass.h"
#include "PaintSession.h"
#include "user/Activation.h"
#include "user/Mouse.h"
#include "user/User.h"
#include "user/WindowTree.h"

namespace velquin::controls {

namespace {

ButtonState& stateOfButton(user::Window& window) { return stateOf<ButtonState>(window); }

// --- What the parent hears -------------------------------------------------------------

void notifyClicked(const user::Window& window) { notifyParent(window, BN_CLICKED); }

// --- What input does to the state ------------------------------------------------------

void setPushed(user::Window& window, bool pushed) {
    ButtonState& state = stateOfButton(window);
    if (state.pushed == pushed) return;
    state.pushed = pushed;
    repaint(window.handle, buttonMarkArea(window));
}

void setFocused(user::Window& window, bool focused) {
    ButtonState& state = stateOfButton(window);
    if (state.focused == focused) return;
    state.focused = focused;
    repaint(window.handle, buttonFocusArea(window, state));
}

// BM_SETCHECK: a two-state box takes any nonzero value as checked, a
// three-state box any value above 1 as its third state. Push buttons and
// group boxes have no mark.
void setCheck(user::Window& window, WPARAM check) {
    const ButtonKind kind = buttonKind(window.style);
    if (isPushButton(kind) || kind == ButtonKind::GroupBox) return;
    WORD value = check == 0 ? BST_UNCHECKED : BST_CHECKED;
    if (kind == ButtonKind::ThreeState && check > 1) value = BST_INDETERMINATE;
    ButtonState& state = stateOfButton(window);
    if (state.check == value) return;
    state.check = value;
    repaint(window.handle, buttonMarkArea(window));
}

// The other buttons of an automatic radio button's group, in dialog order:
// the siblings from the WS_GROUP at or before it to the next WS_GROUP.
std::vector<HWND> groupOf(const user::Window& window) {
    user::WindowTree& tree = user::User::current().tree();
    const user::Window* parent = tree.find(window.parent);
    if (!parent) return {};
    // A dialog's controls were made in its template's order.
    std::vector<HWND> siblings = parent->children;
    std::sort(siblings.begin(), siblings.end(),
              [&](HWND a, HWND b) { return tree.find(a)->creationOrder < tree.find(b)->creationOrder; });
    std::vector<HWND> group;
    bool reachedSelf = false;
    for (HWND sibling : siblings) {
        const user::Window* each = tree.find(sibling);
        if (!each) continue;
        const bool startsGroup = (each->style & WS_GROUP) != 0;
        if (startsGroup && reachedSelf) break;
        if (startsGroup) group.clear();
        if (sibling == window.handle)
            reachedSelf = true;
        else
            group.push_back(sibling);
    }
    return group;
}

void checkOwnMark(user::Window& window) {
    ButtonState& state = stateOfButton(window);
    switch (window.style & 0x0F) {
        case BS_AUTOCHECKBOX: setCheck(window, state.check == BST_UNCHECKED); break;
        case BS_AUTO3STATE: setCheck(window, (state.check + 1) % 3); break;
        case BS_AUTORADIOBUTTON: {
            setCheck(window, BST_CHECKED);
            user::User& user = user::User::current();
            for (HWND other : groupOf(window))
                if (user.sendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                    user.sendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
            break;
        }
        default: break;
    }
}

// The mark changes first, so that the parent finds it changed when it hears the click.
void click(HWND handle) {
    user::Window* window = windowOf(handle);
    if (!window) return;
    if (checksItself(window->style)) checkOwnMark(*window);
    if ((window = windowOf(handle))) notifyClicked(*window);
}

// Ends a press without a click: the focus went, or the platform cancelled a mode.
void cancelPress(user::Window& window) {
    ButtonState& state = stateOfButton(window);
    if (!state.mouseHeld && !state.spaceHeld) return;
    state.spaceHeld = false;
    if (state.mouseHeld) {
        state.mouseHeld = false;
        user::Mouse& mouse = user::User::current().mouse();
        if (mouse.capture() == window.handle) mouse.releaseCapture();
    }
    setPushed(window, false);
}

bool pointInside(const user::Window& window, LPARAM lParam) {
    const Point point{short(LOWORD(DWORD(lParam))), short(HIWORD(DWORD(lParam)))};
    return window.clientRect().contains(point);
}

void pressWithMouse(HWND handle) {
    user::User& user = user::User::current();
    user::Window* window = windowOf(handle);
    if (!window || buttonKind(window->style) == ButtonKind::GroupBox) return;
    if (user.activation().focus() != handle) user.activation().setFocus(handle);
    if (!(window = windowOf(handle))) return;
    user.mouse().setCapture(handle);
    stateOfButton(*window).mouseHeld = true;
    setPushed(*window, true);
}

void followMouse(user::Window& window, LPARAM lParam) {
    if (stateOfButton(window).mouseHeld) setPushed(window, pointInside(window, lParam));
}

void releaseMouse(user::Window& window, LPARAM lParam) {
    ButtonState& state = stateOfButton(window);
    if (!state.mouseHeld) return;
    const bool clicks = pointInside(window, lParam);
    const HWND handle = window.handle;
    cancelPress(window);
    if (clicks) click(handle);
}

void pressSpace(user::Window& window) {
    ButtonState& state = stateOfButton(window);
    if (state.mouseHeld || state.spaceHeld || buttonKind(window.style) == ButtonKind::GroupBox) return;
    state.spaceHeld = true;
    setPushed(window, true);
}

void releaseSpace(user::Window& window) {
    if (!stateOfButton(window).spaceHeld) return;
    const HWND handle = window.handle;
    cancelPress(window);
    click(handle);
}

// The private click: as the mouse would press and release it at its top-left.
void clickWhole(HWND handle) {
    user::User& user = user::User::current();
    const user::Window* window = windowOf(handle);
    if (!window || !user.tree().acceptsInput(*window)) return;
    user.sendMessage(handle, WM_LBUTTONDOWN, 0, 0);
    user.sendMessage(handle, WM_LBUTTONUP, 0, 0);
}

void setStyle(user::Window& window, WPARAM style, bool redraw) {
    window.style = (window.style & ~DWORD(0x0F)) | (style & 0x0F);
    if (redraw) repaint(window.handle);
}

LRESULT dialogCode(const user::Window& window) {
    switch (buttonKind(window.style)) {
        case ButtonKind::PushButton: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case ButtonKind::DefaultPushButton: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case ButtonKind::RadioButton: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case ButtonKind::GroupBox: return DLGC_STATIC;
        default: return DLGC_BUTTON;
    }
}

LRESULT buttonState(user::Window& window) {
    const ButtonState& state = stateOfButton(window);
    return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
}

// --- Painting ----------------------------------------------------------------------------

void paint(user::Window& window) {
    const ButtonState& state = stateOfButton(window);
    PaintSession session(window.handle);
    if (session) paintButton(session.canvas(), window, state);
}

}  // namespace

void ButtonControl::registerClass(user::WindowClasses& classes) { addControlClass(classes, "BUTTON", procedure); }

LRESULT CALLBACK ButtonControl::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    user::Window* window = windowOf(handle);
    if (!window) return byDefault(handle, message, wParam, lParam);
    switch (message) {
        case WM_PAINT: paint(*window); return 0;
        case WM_LBUTTONDOWN: pressWithMouse(handle); return 0;
        case WM_MOUSEMOVE: followMouse(*window, lParam); return 0;
        case WM_LBUTTONUP: releaseMouse(*window, lParam); return 0;
        case WM_KEYDOWN:
            if (wParam != VK_SPACE) return byDefault(handle, message, wParam, lParam);
            pressSpace(*window);
            return 0;
        case WM_KEYUP:
            if (wParam != VK_SPACE) return byDefault(handle, message, wParam, lParam);
            releaseSpace(*window);
            return 0;
        case WM_SETFOCUS: setFocused(*window, true); return 0;
        case WM_KILLFOCUS:
            cancelPress(*window);
            setFocused(*window, false);
            return 0;
        case WM_CANCELMODE: cancelPress(*window); return 0;
        case WM_ENABLE: repaint(handle); return 0;
        case WM_SETTEXT: return setTextAndRepaint(handle, lParam);
        case WM_GETDLGCODE: return dialogCode(*window);
        case BM_GETCHECK: return stateOfButton(*window).check;
        case BM_SETCHECK: setCheck(*window, wParam); return 0;
        case BM_GETSTATE: return buttonState(*window);
        case BM_SETSTATE: setPushed(*window, wParam != 0); return 0;
        case BM_SETSTYLE: setStyle(*window, wParam, lParam != 0); return 0;
        case kClick: clickWhole(handle); return 0;
        default: return byDefault(handle, message, wParam, lParam);
    }
}

}  // namespace velquin::controls
