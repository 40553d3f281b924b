// A private Wayland compositor for one test, in a runtime folder of its own:
// sway from Debian on its headless back end with its software renderer and
// no input devices, or weston's headless back end, with the outputs the test
// asks for; or a desktop's compositor with one monitor: KWin on its virtual
// back end and Mutter headless with a virtual monitor, each under
// dbus-run-session with the session bus that its desktop needs (and, for
// Mutter where a test asks, a stand-in for GNOME's session manager), or cage
// (a kiosk) on its X11 back end with its software renderer, its output a
// window of a private Xvfb, through which the test sees the output and
// types at its keyboard. Debian's kwin_wayland carries a file capability
// (cap_sys_resource) that a container may refuse to run, so the session
// runs a copy without it. Sway refuses to run as root, so a test that runs
// as root runs the compositor, and everything inside it (the saver, grim,
// wtype, swaymsg), as the user "nobody". Everything the session started
// is killed when it ends, also when a test fails half-way.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "base/Geometry.h"
#include "support/ChildProcess.h"
#include "support/Picture.h"
#include "support/SessionUser.h"
#include "support/TestPlatform.h"

namespace velquin::testing {

struct OutputPlan {
    std::string name;  // HEADLESS-1, HEADLESS-2, ... in the order the back end makes them
    Size size;
    Point position;
    uint32_t background = 0x336699;  // the compositor's own solid background on it
};

enum class Compositor { Sway, Weston, KWin, Mutter, Cage };

class XServer;

class CompositorSession {
public:
    CompositorSession(Compositor compositor, std::vector<OutputPlan> outputs);
    // A desktop's compositor (KWin, Mutter, cage) with one monitor of this size.
    CompositorSession(Compositor compositor, Size monitor)
        : CompositorSession(compositor, std::vector<OutputPlan>{{"", monitor, {0, 0}}}) {}
    ~CompositorSession();
    CompositorSession(const CompositorSession&) = delete;
    CompositorSession& operator=(const CompositorSession&) = delete;

    // Why this compositor cannot run here (not installed, no user to run
    // it as); empty when it can. The tests skip with this reason.
    static std::string unavailable(Compositor compositor);
    // Empty once the compositor takes clients (sway and weston: with every
    // output showing its background; KWin and Mutter: with their names on
    // their bus); else what went wrong.
    const std::string& failure() const { return failure_; }
    const std::vector<OutputPlan>& outputs() const { return outputs_; }

    // A folder that the user inside the session owns, for settings and files of the test.
    const std::filesystem::path& home() const { return user_.home(); }
    // Writes a file there, owned by that user and readable by it alone.
    void writeFile(const std::filesystem::path& file, const std::string& text) const;

    // Starts a program inside the session (WAYLAND_DISPLAY, SWAYSOCK or the
    // session bus where there is one, and a clean environment besides;
    // DISPLAY is not set).
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& command,
                                        const std::vector<std::string>& environment = {}) const;
    // Runs a program inside the session to its end; its standard output, its status in `status`.
    std::string run(const std::vector<std::string>& command, int* status = nullptr) const;

    // The output's picture as the compositor shows it (grim; under weston its screenshooter, of its one
    // output; under cage its X server's screen, which its output's window covers; under KWin its screenshot interface
    // and under Mutter a frame of its screen cast, of their one monitor); empty when it could not be taken.
    Picture screenshot(const std::string& output = {}) const;
    bool givesPictures() const { return whyNoPictures(kind_).empty(); }
    // Empty where screenshot works on a desktop's compositor; else why not.
    static std::string whyNoPictures(Compositor compositor);
    // Waits until every output's picture passes the check, within the
    // timeout; the pictures last taken, one for each output, go to `last`.
    template <typename Check>
    bool waitForPictures(Check check, std::chrono::milliseconds timeout, std::vector<Picture>* last = nullptr) const;

    // swaymsg with these words; its standard output.
    std::string swaymsg(const std::vector<std::string>& words, int* status = nullptr) const;
    // wtype with these words, as a person typing at the keyboard (text, -k KEY, -M MOD ... -m MOD).
    bool type(const std::vector<std::string>& words) const;
    // Gives the seat a pointer, as a mouse plugged in would (a headless
    // compositor has none, and its clients then hear nothing of the cursor);
    // false when the compositor did not take it.
    bool addPointer();
    // Moves the compositor's pointer by so many pixels, as a mouse would
    // (after addPointer, or the clients hear nothing of it).
    bool movePointer(int dx, int dy) const;

    // Mutter, KWin and cage: a key pressed and released on a keyboard that stays,
    // as a desk's keyboard does: the virtual keyboard of Mutter's
    // remote-desktop session, KWin's fake input (which KWin 5.27 offers only
    // to a program that a desktop entry grants it), or under cage the keyboard
    // of the X server that holds its output's window.
    bool pressKey() const;
    // Mutter, KWin and cage: these keys pressed and released in turn (Linux input key codes).
    bool typeKeys(const std::vector<unsigned>& codes) const;
    // Empty where pressKey and typeKeys work on a desktop's compositor; else why not.
    static std::string whyNoKeys(Compositor compositor);

    // Mutter: a program that holds an idle inhibitor of GNOME's session
    // manager, as a video player does, until it is ended; the session
    // manager comes first where the session has none yet.
    std::unique_ptr<ChildProcess> holdGnomeInhibitor() const;

    // Kills the compositor alone, as a crash would (with its session bus); its clients see their connection end.
    void killCompositor();
    pid_t compositorPid() const { return compositor_ ? compositor_->pid() : -1; }

private:
    void startWithOutputs();
    void startDesktop();
    bool fitCageOutput(std::chrono::milliseconds timeout);
    std::vector<std::string> asUser(const std::vector<std::string>& command,
                                    const std::vector<std::string>& environment) const;
    void own(const std::filesystem::path& path) const;
    std::string writeConfig() const;
    bool waitForSockets(std::chrono::milliseconds timeout);
    bool waitForOutputs(std::chrono::milliseconds timeout);
    bool waitForSeat(int capability, std::chrono::milliseconds timeout) const;

    Compositor kind_;
    std::vector<OutputPlan> outputs_;
    // Cage's: the X server whose window is cage's output, which lives as long as the session.
    std::unique_ptr<XServer> host_;
    SessionUser user_;
    std::unique_ptr<ChildProcess> compositor_;
    pid_t group_ = -1;
    std::unique_ptr<ChildProcess> pointer_;  // the virtual pointer that gives the seat its pointer
    // A virtual keyboard that stays, as a desktop's keyboard does: wtype
    // waiting under sway, Mutter's remote-desktop keys, KWin's fake input.
    std::unique_ptr<ChildProcess> keyboard_;
    mutable std::unique_ptr<ChildProcess> sessionManager_;  // GNOME's, once a test asks for it
    // PipeWire and its session manager, which carry Mutter's screen cast.
    mutable std::vector<std::unique_ptr<ChildProcess>> screenCast_;
    std::string waylandDisplay_;
    std::string swaySocket_;
    std::string bus_;  // the session bus of KWin and Mutter
    std::string failure_;
};

template <typename Check>
bool CompositorSession::waitForPictures(Check check, std::chrono::milliseconds timeout,
                                        std::vector<Picture>* last) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    std::vector<Picture> pictures;
    bool all = false;
    do {
        pictures.clear();
        all = true;
        for (const OutputPlan& output : outputs_) {
            pictures.push_back(screenshot(output.name));
            all = all && !pictures.back().pixels.empty() && check(output, pictures.back());
        }
    } while (!all && std::chrono::steady_clock::now() < end);
    if (last) *last = std::move(pictures);
    return all;
}

}  // namespace velquin::testing
