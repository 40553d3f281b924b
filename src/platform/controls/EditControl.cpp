// Placeholder until the control is built: a plain window of its class.
#include "EditControl.h"

#include "ControlClass.h"
#include "core/Platform.h"
#include "user/DefaultProcedure.h"
#include "user/User.h"

namespace velquin::controls {

void EditControl::registerClass(user::WindowClasses& classes) { addControlClass(classes, "EDIT", procedure); }

LRESULT CALLBACK EditControl::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Platform::current().user().defaults().handle(window, message, wParam, lParam);
}

}  // namespace velquin::controls
