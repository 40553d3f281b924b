// Keys of xkbcommon as the platform's virtual-key codes, for both real
// screens: letters, digits, the named keys (Enter, the arrows, the
// modifiers) and the four punctuation keys that the platform names the same
// in every country (plus, comma, minus, period) as the layout prints them;
// the other punctuation and the keypad by their position on the keyboard.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include "windows.h"

namespace velquin::shared {

// The platform's code of a key that has none of its own (media keys and the like),
// so that such a key still reaches the program as a key press.
constexpr WORD kUnmappedKey = 0xFF;

// The key with xkb keycode `code` (the evdev code + 8) in the keymap's layout `layout`.
WORD virtualKeyOf(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_keycode_t code);

}  // namespace velquin::shared
