#include "XErrorTrap.h"

#include <atomic>

namespace velquin::x11 {

namespace {

std::atomic<int> trappedError{0};

extern "C" int noteError(::Display*, XErrorEvent* event) {
    trappedError.store(event->error_code);
    return 0;
}

}  // namespace

XErrorTrap::XErrorTrap(::Display* connection) : connection_(connection) {
    // Errors of requests made before the trap go to the handler they belong to.
    XSync(connection_, False);
    trappedError.store(0);
    previous_ = XSetErrorHandler(noteError);
}

XErrorTrap::~XErrorTrap() {
    XSync(connection_, False);
    XSetErrorHandler(previous_);
}

int XErrorTrap::error() {
    XSync(connection_, False);
    return trappedError.load();
}

}  // namespace velquin::x11
