/*
 * Builds one platform instance from the bottom layer up and takes it down in the opposite order.
 * The constructor makes the screen surface, kernel, drawing, font and window system layers, and
 * only then the dialog manager, which needs a working window system. The window system calls
 * upward through callbacks that are registered here, so it needs no knowledge of menus or frames.
 * A file-wide pointer holds the single live instance from construction to the end of destruction,
 * and run control and the beep are forwarded to the layer that does them.
 */
#include "Platform.h"

#include <cassert>

#include "controls/ControlClasses.h"
#include "dialogs/DialogManager.h"
#include "frames/FrameLayout.h"
#include "frames/WindowFrame.h"
#include "frames/WindowMover.h"
#include "gdi/Gdi.h"
#include "gdi/Surface.h"
#include "kernel/Kernel.h"
#include "menus/PopupMenu.h"
#include "menus/SystemMenuLoop.h"
#include "text/FontLibrary.h"
#include "user/User.h"

namespace velquin {

namespace {
Platform* currentInstance = nullptr;

// The parts built on the window system, which it reaches only through what
// is registered here: the control and menu classes, the frames, the system
// menu, the dialog manager.
void registerUpperParts(user::User& windowSystem) {
    controls::registerControlClasses(windowSystem.classes());
    menus::PopupMenu::registerClass(windowSystem.classes());
    user::UpperParts& parts = windowSystem.upperParts();
    // The callbacks are stored in the window system they refer to, so the captured reference stays
    // good as long as they do. Each call makes a fresh helper object, so nothing is kept in one
    // between calls.
    parts.paintFrame = [&windowSystem](HWND window) { frames::WindowFrame(windowSystem).paint(window); };
    parts.hitTest = [](const user::Window& window, Point inWindow) { return frames::hitTest(window, inWindow); };
    parts.moveWindow = [&windowSystem](HWND window, bool byMouse) {
        frames::WindowMover(windowSystem).run(window, byMouse);
    };
    parts.runSystemMenu = [&windowSystem](HWND window, bool byMouse) {
        return menus::SystemMenuLoop(windowSystem).run(window, byMouse);
    };
}
}  // namespace

Platform::Platform(PlatformConfig config, std::unique_ptr<Display> display)
    : config_(std::move(config)),
      display_(std::move(display)),
      trace_([this] { return display_->now(); }),
      faults_(config_.faults) {
    assert(!currentInstance && "one platform instance at a time");
    currentInstance = this;
    Size size = display_->screenSize();
    // The surface is handed the display's screen memory; display_ is declared before screen_, so
    // it is destroyed after it.
    screen_ = std::make_unique<gdi::Surface>(size.width, size.height, display_->screenMemory());
    kernel_ = std::make_unique<kernel::Kernel>(config_, trace_);
    gdi_ = std::make_unique<gdi::Gdi>(*screen_, config_.instructionSet ? *config_.instructionSet
                                                                       : gdi::instructionSetFromEnvironment());
    fonts_ = config_.fontFolders ? std::make_unique<text::FontLibrary>(*config_.fontFolders)
                                 : std::make_unique<text::FontLibrary>();
    user_ = std::make_unique<user::User>(
        user::LowerLayers{*display_, *screen_, *kernel_, *gdi_, *fonts_, trace_, faults_, config_.runForMs});
    // This comes before the upper parts and the dialog manager, so that code reaching the window
    // system through user::User::current(), as dialogFont does, finds this one.
    user::User::makeCurrent(user_.get());
    registerUpperParts(*user_);
    dialogs_ = std::make_unique<dialogs::DialogManager>(*user_);
    user_->registerDialogs(*dialogs_);
}

Platform::~Platform() {
    // The dialog manager's destructor still writes to the window system's activation, so it has to
    // go first. Both current pointers are cleared last and stay set while the layers are
    // destroyed.
    dialogs_.reset();
    user_.reset();
    fonts_.reset();
    gdi_.reset();
    kernel_.reset();
    user::User::makeCurrent(nullptr);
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

void Platform::beep() { user_->beep(); }

void Platform::stopRun(int exitStatus) { kernel_->stopRun(exitStatus); }

bool Platform::stopping() const { return kernel_->stopping(); }

}  // namespace velquin
