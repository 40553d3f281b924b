// A private KDE or GNOME compositor for one test, each with the session bus
// of its own that its desktop needs: KWin on its virtual back end, Mutter
// headless with a virtual monitor, both under dbus-run-session, in a runtime
// folder of their own. Debian's kwin_wayland carries a file capability
// (cap_sys_resource) that a container may refuse to run, so the session
// runs a copy without it. Run as root, the session and everything inside it
// run as the user "nobody". Everything the session started is killed when
// it ends.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "platform/display/ChildProcess.h"
#include "support/SessionUser.h"

namespace velquin::testing {

enum class BusCompositorKind { KWin, Mutter };

class BusCompositor {
public:
    BusCompositor(BusCompositorKind kind, Size monitor);
    ~BusCompositor();
    BusCompositor(const BusCompositor&) = delete;
    BusCompositor& operator=(const BusCompositor&) = delete;

    // Why it cannot run here; empty when it can.
    static std::string unavailable(BusCompositorKind kind);
    // Empty once the compositor takes clients and its bus answers; else what went wrong.
    const std::string& failure() const { return failure_; }
    const std::filesystem::path& home() const { return user_.home(); }

    // A program inside the session: WAYLAND_DISPLAY, the session bus, a clean environment besides.
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& command) const;

    // Mutter: a key pressed and released on the virtual keyboard of a
    // remote-desktop session that stays, as a desk's keyboard does. KWin 5.27
    // on its virtual back end offers its clients no way to give input (no
    // fake-input global, no virtual keyboard): false there.
    bool pressKey();
    // Empty where pressKey works; else why not.
    std::string whyNoKeys() const;

private:
    std::vector<std::string> asUser(const std::vector<std::string>& command) const;

    BusCompositorKind kind_;
    SessionUser user_;
    std::unique_ptr<ChildProcess> compositor_;
    std::unique_ptr<ChildProcess> keyboard_;
    std::string socket_;
    std::string bus_;
    std::string failure_;
};

}  // namespace velquin::testing
