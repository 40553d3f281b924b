// The window systems a real screen can be made on.
#pragma once

namespace velquin {

enum class WindowSystem {
    Either,  // the chooser's default (display/RealScreens.cpp)
    X11,
    Wayland,
    Canvas,  // the web page's (the web build)
};

}  // namespace velquin
