#include "OrdinaryWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace velquin::x11 {

Rect ordinaryWindowBounds(Size program, const Rect& usable) {
    // Both directions must fit doubled: 640x480 becomes 1280x960 in a usable 1920x1040, but stays
    // as it is in 1920x900.
    int factor = 2 * program.width <= usable.width() && 2 * program.height <= usable.height() ? 2 : 1;
    Size size{program.width * factor, program.height * factor};
    int left = usable.left + (usable.width() - size.width) / 2;
    int top = usable.top + (usable.height() - size.height) / 2;
    return {left, top, left + size.width, top + size.height};
}

void describeOrdinaryWindow(::Display* connection, ::Window window, const std::string& title, const Rect& bounds) {
    XStoreName(connection, window, title.c_str());
    XChangeProperty(connection, window, XInternAtom(connection, "_NET_WM_NAME", False),
                    XInternAtom(connection, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
    XClassHint classHint{const_cast<char*>("zarn4olv"), const_cast<char*>("Zarn4olv")};
    XSetClassHint(connection, window, &classHint);
    // The program's screen has one size: the window keeps it.
    XSizeHints size{};
    size.flags = PPosition | PSize | PMinSize | PMaxSize;
    size.x = bounds.left;
    size.y = bounds.top;
    size.width = size.min_width = size.max_width = bounds.width();
    size.height = size.min_height = size.max_height = bounds.height();
    XSetWMNormalHints(connection, window, &size);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(connection, window, &hints);
    Atom deleteWindow = XInternAtom(connection, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(connection, window, &deleteWindow, 1);
}

}  // namespace velquin::x11
