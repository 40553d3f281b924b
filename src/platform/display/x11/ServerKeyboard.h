// The X server's keyboard, heard through the keyboard that both real
// screens share (display/shared/Keyboard.h): the keymap that the server
// holds, read through libxkbcommon-x11 and read again whenever it changes
// (setxkbmap, xmodmap, a tool that maps a spare key to type a character),
// and each key event as its evdev code (the X keycode less 8) with the
// modifiers and the layout that the event carries. The server repeats a
// held key itself; made detectable, a repeat is a KeyPress without a
// KeyRelease before it, as the platform expects, so the shared keyboard's
// own repeat stays off.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

#include "display/shared/Keyboard.h"

struct xcb_connection_t;

namespace velquin::x11 {

class ServerKeyboard {
public:
    ServerKeyboard(::Display* connection, shared::InputQueue& queue);
    ServerKeyboard(const ServerKeyboard&) = delete;
    ServerKeyboard& operator=(const ServerKeyboard&) = delete;

    // Reads the keymap and asks to hear of its changes; false with the
    // reason where the server has no XKB.
    [[nodiscard]] bool start(std::string& error);
    // Queues what a key event means; true when the event was the keyboard's.
    bool handle(const XEvent& event, uint64_t now);

private:
    bool readKeymap();

    ::Display* connection_;
    shared::Keyboard keys_;
    xcb_connection_t* xcb_ = nullptr;
    int32_t device_ = -1;
    int xkbEvent_ = -1;
    bool keymapChanged_ = false;
};

}  // namespace velquin::x11
