/*
 * Starts KWin or Mutter under a session bus of its own and runs test programs inside that session.
 * The constructor launches the compositor, waits for its socket and the bus address, and only then
 * stores both, so that asUser can hand them to whatever start runs later. Problems it detects go
 * into failure_, which callers have to check first. For Mutter a helper process stays alive as the
 * keyboard; pressKey signals it and counts the words it prints.
 */
#include "BusCompositor.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "support/ExecutableRun.h"

namespace velquin::testing {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool onPath(const std::string& program) {
    // Starts as a failure, so a run that reports no status counts as not found.
    int status = -1;
    ChildProcess::run({"sh", "-c", "command -v " + program}, {}, &status);
    return status == 0;
}

// One fixed name serves each session, as the socket lies in the session's own runtime folder.
constexpr const char* kSocket = "wayland-test";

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
    // Counts once more, since the word may have come between the last check and the child's end.
    return occurrences(child.output(), word) >= count;
}

}  // namespace

std::string BusCompositor::unavailable(BusCompositorKind kind) {
    std::vector<std::string> needed = {"dbus-run-session", "setsid",
                                       kind == BusCompositorKind::KWin ? "kwin_wayland" : "mutter"};
    for (const std::string& program : needed)
        if (!onPath(program)) return program + " is not installed (scripts/setup.sh installs it)";
    return SessionUser::unavailable();
}

BusCompositor::BusCompositor(BusCompositorKind kind, Size monitor) : kind_(kind) {
    failure_ = unavailable(kind);
    if (!failure_.empty()) return;

    std::string width = std::to_string(monitor.width), height = std::to_string(monitor.height);
    std::vector<std::string> compositor;
    if (kind_ == BusCompositorKind::KWin) {
        // A plain copy carries no file capability.
        std::filesystem::path copy = home() / "kwin_wayland";
        // The newline is stripped because it would otherwise become part of the path to copy.
        std::filesystem::copy_file(ChildProcess::run({"sh", "-c", "command -v kwin_wayland | tr -d '\\n'"}, {}), copy);
        compositor = {copy.string(), "--virtual", "--no-lockscreen", "--no-global-shortcuts", "--socket", kSocket,
                      "--width", width, "--height", height};
    } else {
        compositor = {"mutter", "--headless", "--virtual-monitor", width + "x" + height, "--wayland", "--no-x11",
                      "--wayland-display", kSocket};
    }
    // The bus's address goes to a file that the test reads; the compositor
    // leads a process group of its own, which is killed whole at the end.
    std::string script = "echo \"$DBUS_SESSION_BUS_ADDRESS\" > " + (home() / "bus").string() + "; exec \"$@\"";
    // The last "sh" fills the script's $0, so that "$@" holds exactly the compositor's command.
    std::vector<std::string> command = {"setsid", "dbus-run-session", "--", "sh", "-c", script, "sh"};
    command.insert(command.end(), compositor.begin(), compositor.end());
    // socket_ and bus_ are still empty, so asUser gives the compositor neither variable.
    compositor_ = std::make_unique<ChildProcess>(asUser(command));

    auto end = Clock::now() + 30s;
    // Either file may appear first, so both are awaited; a compositor that exits ends the wait
    // early.
    while (Clock::now() < end && compositor_->running() &&
           (!std::filesystem::exists(user_.runtime() / kSocket) || !std::filesystem::exists(home() / "bus")))
        std::this_thread::sleep_for(50ms);
    bus_ = readWholeFile(home() / "bus");
    // The newline that echo adds would spoil the address in the environment variable.
    if (!bus_.empty() && bus_.back() == '\n') bus_.pop_back();
    if (!std::filesystem::exists(user_.runtime() / kSocket) || bus_.empty()) {
        failure_ = "the compositor did not open its socket: " + compositor_->errors();
        return;
    }
    socket_ = kSocket;
    if (kind_ == BusCompositorKind::Mutter) {
        keyboard_ = start({VELQUIN_REMOTE_DESKTOP_KEYS});
        if (!waitForLines(*keyboard_, "ready", 1, 20s))
            failure_ = "Mutter's remote desktop gave no keyboard: " + keyboard_->errors();
    }
}

BusCompositor::~BusCompositor() {
    // The keyboard goes first, while its session still runs. The negative pid signals the whole
    // group; the check for a positive pid matters, since 0 would signal the test's own group.
    // user_ is declared before compositor_ and so outlives it.
    keyboard_.reset();
    if (compositor_ && compositor_->pid() > 0) kill(-compositor_->pid(), SIGKILL);
    if (compositor_) compositor_->wait(5s);
}

std::vector<std::string> BusCompositor::asUser(const std::vector<std::string>& command) const {
    std::vector<std::string> variables;
    if (!socket_.empty()) variables.push_back("WAYLAND_DISPLAY=" + socket_);
    if (!bus_.empty()) variables.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_);
    return user_.wrap(command, variables);
}

std::unique_ptr<ChildProcess> BusCompositor::start(const std::vector<std::string>& command) const {
    return std::make_unique<ChildProcess>(asUser(command));
}

std::string BusCompositor::whyNoKeys() const {
    if (kind_ == BusCompositorKind::KWin)
        return "KWin 5.27 on its virtual back end offers its clients no way to give input (no fake-input global, "
               "no virtual keyboard)";
    return {};
}

bool BusCompositor::pressKey() {
    if (!keyboard_) return false;
    // Counted before the signal, or a quick answer would already be included and the wait would
    // run out. After two presses, it waits for the third "pressed".
    size_t before = occurrences(keyboard_->output(), "pressed");
    keyboard_->signal(SIGUSR1);
    return waitForLines(*keyboard_, "pressed", before + 1, 5s);
}

}  // namespace velquin::testing
