// What every control class shares: its registration as one of the
// platform's classes, and its font (the dialog's, else the system font).
#pragma once

#include <cassert>
#include <memory>
#include <optional>

#include "base/Geometry.h"
#include "user/Window.h"
#include "windows.h"

namespace velquin::text {
class Font;
}
namespace velquin::user {
class WindowClasses;
}  // namespace velquin::user

namespace velquin::controls {

// Registers a platform class with the arrow cursor and no background brush
// (controls erase what they paint themselves); extra class styles in style.
void addControlClass(user::WindowClasses& classes, LPCSTR name, WNDPROC procedure, UINT style = 0);

// The font a control draws its text with.
const text::Font* fontOf(const user::Window& control);

// The record of a live window; null when there is none.
user::Window* windowOf(HWND handle);

// The state record that the control's class keeps with the window, made on first use.
template <typename State>
State& stateOf(user::Window& control) {
    if (!control.classData) control.classData = std::make_unique<State>();
    assert(dynamic_cast<State*>(control.classData.get()));
    return static_cast<State&>(*control.classData);
}

// WM_COMMAND to the parent: the control's id, and in lParam its handle
// (low word) and the notification code (high word), as in Win16.
void notifyParent(const user::Window& control, WORD code);

// What DefWindowProc does with a message the control leaves alone.
LRESULT byDefault(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
// WM_SETTEXT: the text is kept as for any window, and the control shows it.
LRESULT setTextAndRepaint(HWND control, LPARAM text);

// Asks for WM_PAINT of a part of the control, in client coordinates; all
// of it when none is given. Controls paint every pixel, so nothing is erased first.
void repaint(HWND control, std::optional<Rect> area = std::nullopt);

}  // namespace velquin::controls
