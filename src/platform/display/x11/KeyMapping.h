// Keys of SDL as the platform's virtual-key codes.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include "display/shared/KeyCharacters.h"
#include "windows.h"

namespace velquin::x11 {

// The platform's code of a key that has none of its own (media keys and the like),
// so that such a key still reaches the program as a key press.
constexpr WORD kUnmappedKey = 0xFF;

WORD virtualKeyOf(const SDL_Keysym& key);

// Shared with the Wayland screen, which follows the same rules.
using shared::comesFromItsKey;

}  // namespace velquin::x11
