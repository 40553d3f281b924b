// A static control shows its text, an icon, a frame or a filled rectangle,
// and takes no input: WM_GETDLGCODE says so to the dialog manager.
#include "StaticControl.h"

#include "ControlClass.h"
#include "ControlPainting.h"
#include "PaintSession.h"
#include "gdi/Gdi.h"
#include "kernel/Kernel.h"
#include "user/SystemMetrics.h"
#include "user/User.h"
#include "user/WindowManager.h"
#include "user/WindowTree.h"

namespace velquin::controls {

namespace {

struct StaticState : user::ClassData {
    HICON icon;
};

// The low four bits hold one type number, not separate flags, so callers compare it for equality.
// Masking drops the other style bits: SS_CENTER with SS_NOPREFIX is 0x81 and yields 1, which is
// SS_CENTER.
DWORD staticType(const user::Window& window) { return window.style & 0x0F; }

// --- Input: the state --------------------------------------------------------------

// An icon control takes the icon's size, whatever its template said.
void sizeToIcon(const user::Window& window) {
    const int size = user::SystemMetrics::kIcon;
    // The top-left corner stays put and the far edges are measured from it, so the old width and
    // height drop out.
    const Rect rect{window.rect.left, window.rect.top, window.rect.left + size, window.rect.top + size};
    user::User::current().windows().move(window.handle, rect, false);
}

// Returns the handle it replaces, without destroying that icon, and leaves the control's size
// alone: only WM_CREATE fits the control to an icon.
LRESULT setIcon(user::Window& window, HICON icon) {
    StaticState& state = stateOf<StaticState>(window);
    const HICON previous = state.icon;
    state.icon = icon;
    repaint(window.handle);
    return LRESULT(previous.value);
}

// --- Painting ------------------------------------------------------------------------

// The frames and filled rectangles in the colours of window frames, of
// grey shadows and of the window's face.
int shapeColor(DWORD type) {
    switch (type) {
        case SS_BLACKRECT:
        case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
        case SS_GRAYRECT:
        case SS_GRAYFRAME: return COLOR_BTNSHADOW;
        // SS_WHITERECT and SS_WHITEFRAME land here, in the same colour that icon and text controls
        // use as their background.
        default: return COLOR_WINDOW;
    }
}

text::TextLayout textLayout(const user::Window& window) {
    text::TextLayout layout;
    layout.mnemonics = (window.style & SS_NOPREFIX) == 0;
    // SS_LEFT, like any type not named here, keeps the layout's defaults; the two types without
    // word wrap leave the alignment alone.
    switch (staticType(window)) {
        case SS_CENTER: layout.align = text::Align::Center; break;
        case SS_RIGHT: layout.align = text::Align::Right; break;
        case SS_LEFTNOWORDWRAP:
        case SS_SIMPLE: layout.wordWrap = false; break;
        default: break;
    }
    return layout;
}

void paintStatic(const Canvas& canvas, const user::Window& window, const StaticState& state) {
    const Rect area = window.clientRect();
    const DWORD type = staticType(window);
    switch (type) {
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT: fillArea(canvas, area, shapeColor(type)); return;
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        // Only the ring is drawn; the inside of the frame is left as it was.
        case SS_WHITEFRAME: frameArea(canvas, area, user::SystemMetrics::kBorder, shapeColor(type)); return;
        case SS_ICON: {
            // Filling first covers the previous icon after STM_SETICON, and leaves a plain
            // background when the handle finds no icon.
            fillArea(canvas, area, COLOR_WINDOW);
            if (const ICONRESOURCE* icon = user::User::current().kernel().icon(state.icon))
                canvas.gdi.drawIcon(canvas.dc, 0, 0, *icon);
            return;
        }
        // Type numbers without a case of their own are drawn as text too.
        default: {
            fillArea(canvas, area, COLOR_WINDOW);
            const ControlText text{window.text, fontOf(window), textLayout(window), COLOR_WINDOWTEXT, window.enabled()};
            drawControlText(canvas, area, text);
            return;
        }
    }
}

void paint(user::Window& window) {
    const StaticState& state = stateOf<StaticState>(window);
    // The session lasts to the end of the function, so endPaint comes after the drawing; if
    // painting could not begin, nothing is drawn.
    PaintSession session(window.handle);
    if (session) paintStatic(session.canvas(), window, state);
}

}  // namespace

void StaticControl::registerClass(user::WindowClasses& classes) { addControlClass(classes, "STATIC", procedure); }

LRESULT CALLBACK StaticControl::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    user::Window* window = windowOf(handle);
    if (!window) return byDefault(handle, message, wParam, lParam);
    switch (message) {
        case WM_CREATE:
            if (staticType(*window) == SS_ICON) sizeToIcon(*window);
            return 0;
        case WM_PAINT: paint(*window); return 0;
        case WM_SETTEXT: return setTextAndRepaint(handle, lParam);
        // The enabled state decides whether the text is greyed, so a change of it must be drawn.
        case WM_ENABLE: repaint(handle); return 0;
        case WM_GETDLGCODE: return DLGC_STATIC;
        case STM_SETICON: return setIcon(*window, HICON(wParam));
        case STM_GETICON: return LRESULT(stateOf<StaticState>(*window).icon.value);
        default: return byDefault(handle, message, wParam, lParam);
    }
}

}  // namespace velquin::controls
