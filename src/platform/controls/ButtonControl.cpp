// Placeholder until the control is built: a plain window of its class.
#include "ButtonControl.h"

#include "ControlClass.h"
#include "core/Platform.h"
#include "user/DefaultProcedure.h"
#include "user/User.h"

namespace velquin::controls {

void ButtonControl::registerClass(user::WindowClasses& classes) { addControlClass(classes, "BUTTON", procedure); }

LRESULT CALLBACK ButtonControl::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Platform::current().user().defaults().handle(window, message, wParam, lParam);
}

}  // namespace velquin::controls
