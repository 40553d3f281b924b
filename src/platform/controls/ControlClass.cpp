#include "ControlClass.h"

#include "core/Platform.h"
#include "text/FontLibrary.h"
#include "user/Pointer.h"
#include "user/Window.h"
#include "user/WindowClasses.h"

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
    return Platform::current().fonts().find("Arial", 10, true);
}

}  // namespace velquin::controls
