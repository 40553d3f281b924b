/*
 * Asks the platform's font library anew on each call, keeping no pointer here.
 */
#include "SystemFont.h"

#include "core/Platform.h"
#include "text/FontLibrary.h"

namespace velquin::user {

const text::Font* systemFont(Platform& platform) { return platform.fonts().find("Arial", 10, true); }

}  // namespace velquin::user
