// What every control class shares: its registration as one of the
// platform's classes, and its font (the dialog's, else the system font).
#pragma once

#include "windows.h"

namespace velquin::text {
class Font;
}
namespace velquin::user {
class WindowClasses;
struct Window;
}  // namespace velquin::user

namespace velquin::controls {

// Registers a platform class with the arrow cursor and no background brush
// (controls erase what they paint themselves); extra class styles in style.
void addControlClass(user::WindowClasses& classes, LPCSTR name, WNDPROC procedure, UINT style = 0);

// The font a control draws its text with.
const text::Font* fontOf(const user::Window& control);

}  // namespace velquin::controls
