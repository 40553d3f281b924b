// The X11 screen's entry points.
#include "X11BackEnd.h"

#include "ForeignWindowDisplay.h"
#include "OwnWindowDisplay.h"
#include "XConnection.h"

namespace velquin::x11 {

namespace {

// DISPLAY names an X server that answers.
bool reachable() { return XConnection::serverAnswers(); }

std::unique_ptr<velquin::Display> open(const WindowDisplayOptions& options, std::string& error) {
    if (options.foreignWindow)
        return ForeignWindowDisplay::open(*options.foreignWindow, options.programScreen, options.nativeScreen, error);
    return OwnWindowDisplay::open(options, error);
}

}  // namespace

const BackEnd kBackEnd{"X11", WindowSystem::X11, true, reachable, open};

}  // namespace velquin::x11
