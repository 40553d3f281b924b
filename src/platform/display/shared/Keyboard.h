// The keyboard of both real screens as the platform hears it: the keymap
// (the compositor's, or the X server's) compiled by xkbcommon, each key
// press a KeyDown of the platform's virtual key (KeyMapping.h) and the code
// page 1252 characters it types, so that a key means the same on X11 and on
// Wayland. Dead keys and compose sequences make their characters by the
// locale's compose table.
//
// Wayland leaves repeating to the client: the repeat the compositor asks
// for is kept here, since the platform expects repeated KeyDowns. An X
// server repeats keys itself, and the X11 screen turns the repeat off here.
// Shift, Ctrl and Alt that the compositor reports held without their keys
// (a virtual keyboard's, or held as the focus came) reach the platform as
// their keys' presses, since the platform knows the modifiers only from the
// keys; an X server's key events carry the modifiers as they are, with
// nothing to press for them.
#pragma once

#include <cstdint>
#include <optional>

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include "InputQueue.h"
#include "windows.h"

namespace velquin::shared {

class Keyboard {
public:
    explicit Keyboard(InputQueue& queue);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // The keymap from wl_keyboard.keymap, a file of `size` bytes; false when it cannot be read.
    bool takeKeymap(int fd, uint32_t size);
    // A keymap made here (the tests' own), taken over.
    void useKeymap(xkb_keymap* keymap);
    bool hasKeymap() const { return keymap_ != nullptr; }
    // The context keymaps for useKeymap() are made in; null where xkbcommon could not make one.
    xkb_context* context() const { return context_; }

    // `key` is the evdev code (wl_keyboard.key's; an X keycode less 8); `now` the display's milliseconds.
    void key(uint32_t key, bool pressed, uint64_t now);
    // The modifiers as wl_keyboard.modifiers reports them.
    void modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    // The modifiers and the layout that an X key event carries, for the key that follows.
    void eventState(uint32_t modifiers, uint32_t group);
    // Keys per second (0: none) after a delay in milliseconds.
    void repeatInfo(int rate, int delay);
    // The focus went elsewhere: nothing repeats.
    void leave() { repeating_.reset(); }

    // When the held key repeats next.
    std::optional<uint64_t> nextRepeat() const;
    // Queues the repeats that are due by `now`.
    void repeatUntil(uint64_t now);

private:
    void press(xkb_keycode_t code);
    void typeText(const char* utf8);

    InputQueue& queue_;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_state* compose();
    bool composeRead_ = false;
    xkb_compose_table* composeTable_ = nullptr;
    xkb_compose_state* compose_ = nullptr;
    // X11's default, until the compositor says.
    int rate_ = 25;
    int delay_ = 600;
    struct Repeat {
        xkb_keycode_t code;
        uint64_t next;
    };
    std::optional<Repeat> repeating_;
    struct Modifier {
        const char* name;
        WORD key;
        int keysDown = 0;       // its keys held, from their own events
        bool fromMask = false;  // pressed for the platform from the modifiers alone
    };
    Modifier modifiers_[3] = {{XKB_MOD_NAME_SHIFT, VK_SHIFT},
                              {XKB_MOD_NAME_CTRL, VK_CONTROL},
                              {XKB_MOD_NAME_ALT, VK_MENU}};
    void queueKey(InputEvent::Kind kind, WORD key);
};

}  // namespace velquin::shared
