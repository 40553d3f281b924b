// The one platform instance: all of the stand-in's state lives here, so that
// a test can make a fresh one. It makes the layers from the bottom up, each
// given the parts below it, and registers its window system as the one that
// the old interface's free functions reach (user::User::current()).
#pragma once

#include <memory>
#include <string>

#include "base/Faults.h"
#include "PlatformConfig.h"
#include "display/Display.h"
#include "kernel/RunStopped.h"
#include "kernel/Trace.h"
#include "windows.h"

namespace velquin {

namespace gdi {
class Gdi;
class Surface;
}  // namespace gdi
namespace user {
class User;
}
namespace kernel {
class Kernel;
}
namespace text {
class FontLibrary;
}
namespace dialogs {
class DialogManager;
}

class Platform {
public:
    Platform(PlatformConfig config, std::unique_ptr<Display> display);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The instance that the free functions of windows.h forward to (through
    // its window system).
    static Platform& current();
    static bool exists();

    const PlatformConfig& config() const { return config_; }
    Display& display() { return *display_; }
    gdi::Surface& screen() { return *screen_; }
    gdi::Gdi& gdi() { return *gdi_; }
    user::User& user() { return *user_; }
    kernel::Kernel& kernel() { return *kernel_; }
    text::FontLibrary& fonts() { return *fonts_; }
    Tracer& trace() { return trace_; }
    Faults& faults() { return faults_; }
    uint64_t now() { return display_->now(); }

    // Task start: calls the program's entry with its instance handles and the
    // command line, and returns its result as the exit status.
    int runTask(PROGRAMENTRY entry, const MODULEDEFINITION& module, const std::string& commandLine);

    // The platform's own beep (a refused key, a full edit field): the
    // display's bell, and a "beep" record in the trace.
    void beep();

    // Ends the run with this exit status, from wherever the program is
    // (kernel::Kernel::stopRun).
    [[noreturn]] void stopRun(int exitStatus);
    bool stopping() const;

private:
    PlatformConfig config_;
    std::unique_ptr<Display> display_;
    Tracer trace_;
    Faults faults_;
    std::unique_ptr<gdi::Surface> screen_;
    std::unique_ptr<kernel::Kernel> kernel_;
    std::unique_ptr<gdi::Gdi> gdi_;
    std::unique_ptr<text::FontLibrary> fonts_;
    std::unique_ptr<user::User> user_;
    std::unique_ptr<dialogs::DialogManager> dialogs_;
};

}  // namespace velquin
