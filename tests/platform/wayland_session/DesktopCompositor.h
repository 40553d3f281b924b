// A private compositor of KDE, of GNOME or of a kiosk for one test: KWin on
// its virtual back end and Mutter headless with a virtual monitor, each
// under dbus-run-session with the session bus that its desktop needs, or
// cage on its headless back end with its software renderer, in a runtime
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

#include "base/Geometry.h"
#include "platform/display/ChildProcess.h"
#include "platform/wayland_session/CompositorSession.h"
#include "support/SessionUser.h"

namespace velquin::testing {

enum class DesktopKind { KWin, Mutter, Cage };

class DesktopCompositor {
public:
    DesktopCompositor(DesktopKind kind, Size monitor);
    ~DesktopCompositor();
    DesktopCompositor(const DesktopCompositor&) = delete;
    DesktopCompositor& operator=(const DesktopCompositor&) = delete;

    // Why it cannot run here; empty when it can.
    static std::string unavailable(DesktopKind kind);
    // Empty once the compositor takes clients and its bus answers; else what went wrong.
    const std::string& failure() const { return failure_; }
    const std::filesystem::path& home() const { return user_.home(); }

    // A program inside the session: WAYLAND_DISPLAY, the session bus where
    // there is one, a clean environment besides.
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& command) const;

    // Mutter: a key pressed and released on the virtual keyboard of a
    // remote-desktop session that stays, as a desk's keyboard does. KWin 5.27
    // on its virtual back end offers its clients no way to give input (no
    // fake-input global, no virtual keyboard): false there.
    bool pressKey() const;
    // Mutter: these keys pressed and released in turn (Linux input key codes).
    bool typeKeys(const std::vector<unsigned>& codes) const;
    // Empty where pressKey and typeKeys work; else why not.
    static std::string whyNoKeys(DesktopKind kind);
    // The output's picture (grim), where the compositor offers screencopy (cage); empty elsewhere.
    Picture screenshot() const;
    bool givesPictures() const { return kind_ == DesktopKind::Cage; }
    // Kills the compositor and its session bus, as a crash or the session's end does.
    void killCompositor();

private:
    std::vector<std::string> asUser(const std::vector<std::string>& command) const;

    DesktopKind kind_;
    SessionUser user_;
    std::unique_ptr<ChildProcess> compositor_;
    std::unique_ptr<ChildProcess> keyboard_;
    std::string socket_;
    std::string bus_;
    std::string failure_;
};

}  // namespace velquin::testing
