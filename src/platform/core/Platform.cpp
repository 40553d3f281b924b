/*
 * Builds and takes down the single platform instance that the free functions reach through
 * current(), and passes a task start on to the kernel object. The constructor registers the
 * instance first and then makes the screen and the parts, which get a reference to it; the
 * destructor goes the other way.
 */
#include "Platform.h"

#include <cassert>

#include "gdi/Gdi.h"
#include "gdi/Surface.h"
#include "kernel/Kernel.h"
#include "text/FontLibrary.h"
#include "user/User.h"

namespace velquin {

namespace {
Platform* currentInstance = nullptr;
}

Platform::Platform(PlatformConfig config, std::unique_ptr<Display> display)
    : config_(std::move(config)),
      display_(std::move(display)),
      trace_([this] { return display_->now(); }),
      faults_(config_.faults) {
    assert(!currentInstance && "one platform instance at a time");
    // Registered before the parts are made, so a call of current() during their construction
    // already finds this instance.
    currentInstance = this;
    Size size = display_->screenSize();
    screen_ = std::make_unique<gdi::Surface>(size.width, size.height, display_->screenMemory());
    kernel_ = std::make_unique<kernel::Kernel>(*this);
    gdi_ = std::make_unique<gdi::Gdi>(*this);
    fonts_ = config_.fontFolders ? std::make_unique<text::FontLibrary>(*config_.fontFolders)
                                 : std::make_unique<text::FontLibrary>();
    user_ = std::make_unique<user::User>(*this);
}

Platform::~Platform() {
    // The reverse of the order of construction, with currentInstance still set while each part
    // goes.
    user_.reset();
    fonts_.reset();
    gdi_.reset();
    kernel_.reset();
    currentInstance = nullptr;
}

Platform& Platform::current() {
    assert(currentInstance && "no platform instance");
    return *currentInstance;
}

bool Platform::exists() { return currentInstance != nullptr; }

int Platform::runTask(PROGRAMENTRY entry, const MODULEDEFINITION& module, const std::string& commandLine) {
    return kernel_->runTask(entry, module, commandLine);
}

void Platform::beep() {
    display_->beep();
    trace_.callVoid("beep");
}

void Platform::stopRun(int exitStatus) {
    // Set before the throw, so that code running during the unwinding already sees stopping().
    stopping_ = true;
    throw RunStopped{exitStatus};
}

}  // namespace velquin
