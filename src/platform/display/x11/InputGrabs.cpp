#include "InputGrabs.h"

namespace velquin::x11 {

void InputGrabs::take() {
    if (!keyboard_)
        keyboard_ = XGrabKeyboard(connection_, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    if (!pointer_) {
        const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        pointer_ = XGrabPointer(connection_, window_, True, mask, GrabModeAsync, GrabModeAsync, window_, None,
                                CurrentTime) == GrabSuccess;
    }
}

void InputGrabs::release() {
    if (keyboard_) XUngrabKeyboard(connection_, CurrentTime);
    if (pointer_) XUngrabPointer(connection_, CurrentTime);
    if (keyboard_ || pointer_) XSync(connection_, False);
    forget();
}

void InputGrabs::confineAgain() {
    // The confinement is the window's extent when the grab was taken.
    if (!pointer_) return;
    XUngrabPointer(connection_, CurrentTime);
    pointer_ = false;
    take();
}

}  // namespace velquin::x11
