/*
 * Looks the system font up afresh on each call, keeping nothing.
 */
#include "SystemFont.h"

#include "text/FontLibrary.h"

namespace velquin::user {

const text::Font* systemFont(text::FontLibrary& fonts) { return fonts.find("Arial", 10, true); }

}  // namespace velquin::user
