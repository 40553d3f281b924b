// Keys of SDL as the platform's virtual-key codes.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include "windows.h"

namespace velquin::x11 {

// The platform's code of a key that has none of its own (media keys and the like),
// so that such a key still reaches the program as a key press.
constexpr WORD kUnmappedKey = 0xFF;

WORD virtualKeyOf(const SDL_Keysym& key);

// Whether the platform's TranslateMessage makes this character from the key
// press itself: letters, digits and the blank. Typed text of any other
// character reaches the program as a character of its own.
bool comesFromItsKey(unsigned char character);

}  // namespace velquin::x11
