/*
 * Starts KWin, Mutter or cage as the session's user and kills it when the object goes. The
 * constructor works in a fixed order: check the tools, launch, wait for the socket and the bus
 * address, wait for the bus names, and for Mutter start a keyboard helper. What it learns goes to
 * socket_ and bus_, which asUser turns into the environment of the programs started later. A step
 * that fails leaves its reason in failure_. Keys reach the helper through a file and a signal, and
 * its output is counted to tell when they were pressed.
 */
#include "DesktopCompositor.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "support/ExecutableRun.h"

namespace velquin::testing {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The name goes into the shell's line unquoted, so it must be a plain word. A status that is never
// set stays -1 and counts as not found.
bool onPath(const std::string& program) {
    int status = -1;
    ChildProcess::run({"sh", "-c", "command -v " + program}, {}, &status);
    return status == 0;
}

constexpr const char* kSocket = "wayland-test";

// The search resumes one character after each hit, so overlapping hits count too: "aa" is in "aaa"
// twice.
size_t occurrences(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Waits until the child has said the word so many times, within the timeout.
bool waitForLines(ChildProcess& child, const std::string& word, size_t count, std::chrono::milliseconds timeout) {
    auto end = Clock::now() + timeout;
    while (occurrences(child.output(), word) < count && child.running() && Clock::now() < end)
        std::this_thread::sleep_for(10ms);
    // Counted afresh after the loop, so that a word said just before the child ended or the time
    // ran out still counts. The count covers the child's whole output, not what is new since the
    // call.
    return occurrences(child.output(), word) >= count;
}

}  // namespace

std::string DesktopCompositor::unavailable(DesktopKind kind) {
    const char* compositor = kind == DesktopKind::KWin ? "kwin_wayland" : kind == DesktopKind::Mutter ? "mutter" : "cage";
    std::vector<std::string> needed = {"setsid", compositor};
    if (kind == DesktopKind::Cage) needed.push_back("grim");
    else needed.insert(needed.end(), {"dbus-run-session", "dbus-send"});
    for (const std::string& program : needed)
        if (!onPath(program)) return program + " is not installed (scripts/setup.sh installs it)";
    return SessionUser::unavailable();
}

DesktopCompositor::DesktopCompositor(DesktopKind kind, Size monitor) : kind_(kind) {
    failure_ = unavailable(kind);
    if (!failure_.empty()) return;

    std::string width = std::to_string(monitor.width), height = std::to_string(monitor.height);
    std::vector<std::string> compositor;
    if (kind_ == DesktopKind::KWin) {
        // A plain copy carries no file capability.
        std::filesystem::path copy = home() / "kwin_wayland";
        // The shell's answer ends in a newline, which would become part of the path if tr did not
        // remove it. copy_file throws when the copy already exists.
        std::filesystem::copy_file(ChildProcess::run({"sh", "-c", "command -v kwin_wayland | tr -d '\\n'"}, {}), copy);
        compositor = {copy.string(), "--virtual", "--no-lockscreen", "--no-global-shortcuts", "--socket", kSocket,
                      "--width", width, "--height", height};
    } else if (kind_ == DesktopKind::Mutter) {
        compositor = {"mutter", "--headless", "--virtual-monitor", width + "x" + height, "--wayland", "--no-x11",
                      "--wayland-display", kSocket};
    } else {
        // A kiosk runs one program and ends with it: one that waits, so that the tests start theirs beside it.
        compositor = {"env", "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",
                      "WLR_HEADLESS_OUTPUTS=1", "cage", "--", "sleep", "3600"};
    }
    // The bus's address goes to a file that the test reads; the compositor
    // leads a process group of its own, which is killed whole at the end.
    std::string script = "echo \"$DBUS_SESSION_BUS_ADDRESS\" > " + (home() / "bus").string() + "; exec \"$@\"";
    std::vector<std::string> command = {"setsid"};
    // The word after the script becomes its $0, so "$@" is exactly the compositor's command; exec
    // then puts the compositor in the shell's place.
    if (kind_ != DesktopKind::Cage) command.insert(command.end(), {"dbus-run-session", "--", "sh", "-c", script, "sh"});
    command.insert(command.end(), compositor.begin(), compositor.end());
    // socket_ and bus_ are still empty here, so asUser adds neither variable to the compositor's
    // own environment.
    compositor_ = std::make_unique<ChildProcess>(asUser(command));

    // cage names its socket itself: the first of the folder.
    const std::string socket = kind_ == DesktopKind::Cage ? "wayland-0" : kSocket;
    const bool bus = kind_ != DesktopKind::Cage;
    // One deadline for both waits below: a socket that takes 20 seconds leaves 10 for the names on
    // the bus.
    auto end = Clock::now() + 30s;
    while (Clock::now() < end && compositor_->running() &&
           (!std::filesystem::exists(user_.runtime() / socket) || (bus && !std::filesystem::exists(home() / "bus"))))
        std::this_thread::sleep_for(50ms);
    // The script writes the address before it turns into the compositor, so once the socket is
    // there the file is complete and not merely created.
    if (bus) bus_ = readWholeFile(home() / "bus");
    // The newline is echo's; left in, it would end up in DBUS_SESSION_BUS_ADDRESS.
    if (!bus_.empty() && bus_.back() == '\n') bus_.pop_back();
    if (!std::filesystem::exists(user_.runtime() / socket) || (bus && bus_.empty())) {
        failure_ = "the compositor did not open its socket: " + compositor_->errors();
        return;
    }
    socket_ = socket;
    // Both open their socket before their start is over: the names they
    // take on the bus at its end tell when their clients find everything.
    std::vector<std::string> names;
    if (kind_ == DesktopKind::KWin) names = {"org.kde.KWin"};
    if (kind_ == DesktopKind::Mutter) names = {"org.gnome.Mutter.IdleMonitor", "org.gnome.Mutter.RemoteDesktop"};
    // Asks the bus for its names through asUser, which needs bus_ set by now. The quotes are part
    // of the match, so that a longer name that merely begins with the wanted one does not pass for
    // it.
    auto allNamed = [&] {
        std::string listed = ChildProcess::run(asUser({"dbus-send", "--session", "--print-reply",
                                                       "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus.ListNames"}),
                                               {});
        return std::all_of(names.begin(), names.end(),
                           [&](const std::string& name) { return listed.find('"' + name + '"') != std::string::npos; });
    };
    // Cage has no names to wait for, so it counts as named at once and skips the loop.
    bool named = names.empty();
    while (!named && Clock::now() < end && compositor_->running()) {
        named = allNamed();
        if (!named) std::this_thread::sleep_for(50ms);
    }
    if (!named) {
        failure_ = "the compositor took no names on its bus: " + compositor_->errors();
        return;
    }
    if (kind_ == DesktopKind::Mutter) {
        keyboard_ = start({VELQUIN_REMOTE_DESKTOP_KEYS, (home() / "keys").string()});
        // Mutter puts the virtual keyboard on the seat at its first key: a
        // Shift now, so that the seat has its keyboard before the test's
        // programs start, as a desk's keyboard is there before them.
        constexpr unsigned kShift = 42;
        // The order matters: typeKeys sends SIGUSR1, which by default ends a process that has not
        // set a handler, so the helper must have said it is ready first.
        if (!waitForLines(*keyboard_, "ready", 1, 20s) || !typeKeys({kShift}))
            failure_ = "Mutter's remote desktop gave no keyboard: " + keyboard_->errors();
    }
}

DesktopCompositor::~DesktopCompositor() {
    keyboard_.reset();
    killCompositor();
}

void DesktopCompositor::killCompositor() {
    // The negative number addresses the whole process group. The check on the pid matters: 0 would
    // signal the test's own group, and -1 would turn into process 1.
    if (compositor_ && compositor_->pid() > 0) kill(-compositor_->pid(), SIGKILL);
    if (compositor_) compositor_->wait(5s);
}

std::vector<std::string> DesktopCompositor::asUser(const std::vector<std::string>& command) const {
    std::vector<std::string> variables;
    if (!socket_.empty()) variables.push_back("WAYLAND_DISPLAY=" + socket_);
    if (!bus_.empty()) variables.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_);
    return user_.wrap(command, variables);
}

std::unique_ptr<ChildProcess> DesktopCompositor::start(const std::vector<std::string>& command) const {
    return std::make_unique<ChildProcess>(asUser(command));
}

// Mutter alone gets an empty answer, in step with the constructor, which makes a keyboard_ for no
// other kind.
std::string DesktopCompositor::whyNoKeys(DesktopKind kind) {
    if (kind == DesktopKind::KWin)
        return "KWin 5.27 on its virtual back end offers its clients no way to give input (no fake-input global, "
               "no virtual keyboard)";
    if (kind == DesktopKind::Cage) return "cage 0.1.4 offers its clients no virtual keyboard";
    return {};
}

bool DesktopCompositor::typeKeys(const std::vector<unsigned>& codes) const {
    if (!keyboard_) return false;
    {
        // Truncated, so that codes of an earlier call are not typed again; the block closes the
        // file, so that all codes are written before the signal. Codes 42 and 45 become "42 45 ".
        std::ofstream keys(home() / "keys", std::ios::trunc);
        for (unsigned code : codes) keys << code << ' ';
    }
    // Counted before the signal: a quick answer counted afterwards would be taken for an old one,
    // and the wait would run to its timeout.
    size_t before = occurrences(keyboard_->output(), "pressed");
    keyboard_->signal(SIGUSR1);
    return waitForLines(*keyboard_, "pressed", before + 1, 10s);
}

Picture DesktopCompositor::screenshot() const {
    if (!givesPictures()) return {};
    return readPpm(ChildProcess::run(asUser({"grim", "-t", "ppm", "-"}), {}));
}

bool DesktopCompositor::pressKey() const {
    constexpr unsigned kKeyX = 45;
    return typeKeys({kKeyX});
}

}  // namespace velquin::testing
