/*
 * Gives the control classes their common access to the window system: registration, window lookup,
 * fonts, messages and repainting. Apart from registration, which fills the class list it is
 * handed, the functions reach the services through the current User. Handles are looked up afresh
 * on each call.
 */
#include "ControlClass.h"

#include "text/FontLibrary.h"
#include "user/DefaultProcedure.h"
#include "user/Painting.h"
#include "user/Pointer.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowClasses.h"
#include "user/WindowTree.h"

namespace velquin::controls {

void addControlClass(user::WindowClasses& classes, LPCSTR name, WNDPROC procedure, UINT style) {
    WNDCLASS record{};
    record.style = style;
    record.lpfnWndProc = procedure;
    record.hCursor = user::Pointer::kArrow;
    record.lpszClassName = name;
    classes.add(record, false);
}

const text::Font* fontOf(const user::Window& control) {
    if (control.font) return control.font;
    return user::User::current().fonts().find("Arial", 10, true);
}

user::Window* windowOf(HWND handle) { return user::User::current().tree().find(handle); }

void notifyParent(const user::Window& control, WORD code) {
    user::User::current().sendMessage(control.parent, WM_COMMAND, control.id, MAKELONG(control.handle.value, code));
}

LRESULT byDefault(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::User::current().defaults().handle(control, message, wParam, lParam);
}

LRESULT setTextAndRepaint(HWND control, LPARAM text) {
    // The default handling stores the new text before the repaint is requested, and its result is
    // what the sender gets.
    const LRESULT result = byDefault(control, WM_SETTEXT, 0, text);
    repaint(control);
    return result;
}

void repaint(HWND control, std::optional<Rect> area) {
    // An area that is given but empty asks for nothing, whereas no area at all means the whole
    // control.
    if (area && area->empty()) return;
    user::User::current().painting().invalidate(control, area, false);
}

}  // namespace velquin::controls
