// The platform's control classes ("STATIC", "BUTTON", "EDIT"), registered
// once when the window system starts.
#pragma once

namespace velquin::user {
class WindowClasses;
}

namespace velquin::controls {

void registerControlClasses(user::WindowClasses& classes);

}  // namespace velquin::controls
