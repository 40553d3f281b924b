// The page's keys as the platform's virtual-key codes: KeyboardEvent.code
// names the key where it sits, whatever the layout types with it, as the
// scan code did; the characters come from KeyboardEvent.key.
#pragma once

#include <string>
#include <string_view>

#include "windows.h"

namespace velquin::canvas {

// The platform's code of a key that has none of its own, as the other screens give it.
constexpr WORD kUnmappedKey = 0xFF;

WORD virtualKeyOf(std::string_view code);

// The code page 1252 characters that a key's KeyboardEvent.key types and the
// platform does not make from the key itself: none for a named key
// ("Enter", "Shift"), letters, digits and the blank.
std::string charactersTyped(std::string_view key);

}  // namespace velquin::canvas
