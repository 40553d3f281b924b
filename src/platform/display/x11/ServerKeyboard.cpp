/*
 * Feeds X key events to the shared keyboard, together with the keymap they are to be read by.
 * start() must succeed before handle() is of use, since it finds the XKB event number, the device
 * and the first keymap. After that a keymap change only raises a flag, and the next key event
 * reads the new keymap before it is passed on.
 */
#include "ServerKeyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

namespace velquin::x11 {

ServerKeyboard::ServerKeyboard(::Display* connection, shared::InputQueue& queue)
    : connection_(connection), keys_(queue) {
    keys_.repeatInfo(0, 0);
}

bool ServerKeyboard::start(std::string& error) {
    int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(connection_, &opcode, &xkbEvent_, &errorBase, &major, &minor)) {
        error = "the X server has no keyboard extension (XKB)";
        return false;
    }
    xcb_ = XGetXCBConnection(connection_);
    uint16_t xcbMajor = 0, xcbMinor = 0;
    uint8_t xcbEvent = 0, xcbError = 0;
    // The order matters: the XCB side must have XKB set up before the device can be asked for, and
    // readKeymap() needs both the context and the device id.
    if (!keys_.context() ||
        !xkb_x11_setup_xkb_extension(xcb_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &xcbMajor, &xcbMinor, &xcbEvent,
                                     &xcbError) ||
        (device_ = xkb_x11_get_core_keyboard_device_id(xcb_)) < 0 || !readKeymap()) {
        error = "the X server's keymap cannot be read";
        return false;
    }
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(connection_, True, &detectable);
    const unsigned long changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(connection_, XkbUseCoreKbd, changes, changes);
    return true;
}

bool ServerKeyboard::readKeymap() {
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(keys_.context(), xcb_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // On failure the shared keyboard is not touched, so it goes on with the keymap it had.
    if (!keymap) return false;
    keys_.useKeymap(keymap);
    return true;
}

bool ServerKeyboard::handle(const XEvent& event, uint64_t now) {
    // All XKB events share this one type number, and xkb_type tells them apart; the kinds not
    // looked at below still count as handled.
    if (event.type == xkbEvent_) {
        const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
        // Read once, at the next key: a burst of changes (a tool's mapping
        // and its undoing) costs one reading.
        if (xkb.any.xkb_type == XkbNewKeyboardNotify || xkb.any.xkb_type == XkbMapNotify) keymapChanged_ = true;
        return true;
    }
    if (event.type != KeyPress && event.type != KeyRelease) return false;
    if (keymapChanged_) {
        keymapChanged_ = false;
        readKeymap();
    }
    const XKeyEvent& key = event.xkey;
    // The low eight bits of the state are the modifiers, the next five the pointer buttons, and
    // bits 13 and 14 the layout: 0x2001 gives modifiers 0x01 and layout 1.
    keys_.eventState(key.state & 0xFF, XkbGroupForCoreState(key.state));
    keys_.key(key.keycode - 8, event.type == KeyPress, now);
    return true;
}

}  // namespace velquin::x11
