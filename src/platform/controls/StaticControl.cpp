// Placeholder until the control is built: a plain window of its class.
#include "StaticControl.h"

#include "ControlClass.h"
#include "core/Platform.h"
#include "user/DefaultProcedure.h"
#include "user/User.h"

namespace velquin::controls {

void StaticControl::registerClass(user::WindowClasses& classes) { addControlClass(classes, "STATIC", procedure); }

LRESULT CALLBACK StaticControl::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Platform::current().user().defaults().handle(window, message, wParam, lParam);
}

}  // namespace velquin::controls
