// The page's desktop between runs: the platform's built-in one, at the
// size a run's screen will have, so that the saver finds it there to cover.
#include <emscripten.h>

#include "CanvasDisplay.h"
#include "gdi/BuiltinDesktop.h"
#include "gdi/Surface.h"

extern "C" EMSCRIPTEN_KEEPALIVE void velquin_show_desktop() {
    const velquin::Size size = velquin::canvas::pageScreen();
    velquin::gdi::Surface screen(size.width, size.height);
    velquin::gdi::drawBuiltinDesktop(screen);
    velquin::canvas::showWhole(screen);
}
