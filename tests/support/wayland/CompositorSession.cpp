#include "CompositorSession.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "WestonScreenshot.h"
#include "support/ExecutableRun.h"
#ifdef VELQUIN_CAGE_HOST_X
#include "support/x11/XServer.h"
#else
namespace velquin::testing {
// A build without X11 has no server to hold cage's output, and cage does not run.
class XServer {};
}  // namespace velquin::testing
#endif

namespace velquin::testing {

namespace {

using namespace std::chrono_literals;

bool onPath(const std::string& program) {
    int status = -1;
    ChildProcess::run({"sh", "-c", "command -v " + program}, {}, &status);
    return status == 0;
}

std::string hexColour(uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFF);
    return text;
}

bool desktop(Compositor kind) { return kind != Compositor::Sway && kind != Compositor::Weston; }

// The programs that give KWin's keys and take its pictures (none where the
// build has no fake-input client).
#if defined(VELQUIN_FAKE_INPUT_KEYS) && defined(VELQUIN_KWIN_SCREENSHOT)
constexpr const char* kKWinKeys = VELQUIN_FAKE_INPUT_KEYS;
constexpr const char* kKWinScreenshot = VELQUIN_KWIN_SCREENSHOT;
#else
constexpr const char* kKWinKeys = nullptr;
constexpr const char* kKWinScreenshot = nullptr;
#endif

// What KWin grants to each, by the desktop entry that it looks up by the
// path of the client's executable, as it does for KDE's own tools.
struct KWinGrant {
    const char* program;
    const char* key;
    const char* interface;
};
const KWinGrant kKWinGrants[] = {
    {kKWinKeys, "X-KDE-Wayland-Interfaces", "org_kde_kwin_fake_input"},
    {kKWinScreenshot, "X-KDE-DBUS-Restricted-Interfaces", "org.kde.KWin.ScreenShot2"},
};

// The socket that KWin and Mutter are told to open.
constexpr const char* kDesktopSocket = "wayland-test";

size_t occurrences(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Waits until the child has said the word so many times, within the timeout.
bool waitForLines(ChildProcess& child, const std::string& word, size_t count, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (occurrences(child.output(), word) < count && child.running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    return occurrences(child.output(), word) >= count;
}

}  // namespace

std::string CompositorSession::unavailable(Compositor compositor) {
    std::vector<std::string> needed;
    switch (compositor) {
        case Compositor::Sway: needed = {"sway", "swaymsg", "grim", "wtype", "setsid"}; break;
        case Compositor::Weston: needed = {"weston", "setsid"}; break;
        case Compositor::KWin: needed = {"setsid", "kwin_wayland", "dbus-run-session", "dbus-send"}; break;
        case Compositor::Mutter: needed = {"setsid", "mutter", "dbus-run-session", "dbus-send"}; break;
        case Compositor::Cage: needed = {"setsid", "cage", "grim", "Xvfb", "xdotool", "xwd"}; break;
    }
#ifndef VELQUIN_CAGE_HOST_X
    if (compositor == Compositor::Cage) return "the build has no X11, whose server holds cage's output";
#endif
    for (const std::string& program : needed)
        if (!onPath(program)) return program + " is not installed (scripts/setup.sh installs it)";
    return SessionUser::unavailable();
}

CompositorSession::CompositorSession(Compositor compositor, std::vector<OutputPlan> outputs)
    : kind_(compositor), outputs_(std::move(outputs)) {
    failure_ = unavailable(kind_);
    if (!failure_.empty()) return;
    if (desktop(kind_))
        startDesktop();
    else
        startWithOutputs();
}

void CompositorSession::startWithOutputs() {
    std::vector<std::string> command;
    std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + user_.runtime().string()};
    if (kind_ == Compositor::Sway) {
        std::string config = writeConfig();
        environment.insert(environment.end(),
                           {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",
                            "WLR_HEADLESS_OUTPUTS=" + std::to_string(outputs_.size())});
        command = {"sway", "--config", config};
    } else {
        // Its software renderer, so that the screenshooter has pixels to read
        // (the default renders nothing), which --debug lets any client use.
        const OutputPlan& output = outputs_.front();
        command = {"weston",
                   "--backend=headless-backend.so",
                   "--use-pixman",
                   "--debug",
                   "--socket=wayland-velquin",
                   "--idle-time=0",
                   "--config=" + writeConfig(),
                   "--width=" + std::to_string(output.size.width),
                   "--height=" + std::to_string(output.size.height)};
    }
    // setsid makes the compositor the leader of a process group of its own:
    // whatever it starts (swaybg, weston's shell) ends with it.
    command.insert(command.begin(), "setsid");
    compositor_ = std::make_unique<ChildProcess>(asUser(command, environment));
    group_ = compositor_->pid();
    if (!waitForSockets(20s)) {
        failure_ = "the compositor did not open its sockets: " + compositor_->errors();
        return;
    }
    if (!waitForOutputs(20s)) {
        failure_ = "the outputs did not come up as planned: " + swaymsg({"-t", "get_outputs"});
        return;
    }
    if (kind_ != Compositor::Sway) return;
    // A desktop's keyboard is there before the saver starts: without one,
    // the seat gains its keyboard only when wtype makes its own, and a key
    // can then be pressed before the saver has heard of any keyboard. wtype
    // waiting for an hour is a keyboard that stays.
    keyboard_ = start({"wtype", "-s", "3600000"});
    if (!waitForSeat(2, 10s)) failure_ = "the seat got no keyboard: " + swaymsg({"-t", "get_seats"});
}

void CompositorSession::startDesktop() {
    const Size monitor = outputs_.front().size;
    std::string width = std::to_string(monitor.width), height = std::to_string(monitor.height);
    std::vector<std::string> compositor;
    std::vector<std::string> environment;
    if (kind_ == Compositor::KWin) {
        // A plain copy carries no file capability.
        std::filesystem::path copy = home() / "kwin_wayland";
        std::filesystem::copy_file(ChildProcess::run({"sh", "-c", "command -v kwin_wayland | tr -d '\\n'"}, {}), copy);
        compositor = {copy.string(), "--virtual",    "--no-lockscreen", "--no-global-shortcuts",
                      "--socket",    kDesktopSocket, "--width",         width,
                      "--height",    height};
        environment = {"XDG_DATA_HOME=" + (home() / "share").string(), "XDG_CACHE_HOME=" + (home() / "cache").string()};
        for (const KWinGrant& grant : kKWinGrants) {
            if (!grant.program) continue;
            std::string name = std::filesystem::path(grant.program).filename();
            writeFile(home() / "share" / "applications" / ("velquin-" + name + ".desktop"),
                      "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + user_.runnable(grant.program) +
                          "\nNoDisplay=true\n" + grant.key + "=" + grant.interface + "\n");
        }
    } else if (kind_ == Compositor::Mutter) {
        compositor = {"mutter",    "--headless", "--virtual-monitor", width + "x" + height,
                      "--wayland", "--no-x11",   "--wayland-display", kDesktopSocket};
    } else {
#ifdef VELQUIN_CAGE_HOST_X
        // Its X11 back end, not its headless one: cage scans out a window
        // that covers its output, and a screencopy of a headless output then
        // reads the last frame that cage drew itself (black), while an X
        // server's screen shows what the output shows; the back end also
        // takes the X server's keyboard as the seat's, where the headless
        // one reads no input device.
        host_ = std::make_unique<XServer>(monitor);
        if (!host_->started()) {
            failure_ = "Xvfb did not start";
            return;
        }
        // A kiosk runs one program and ends with it: one that waits, so that the tests start theirs beside it.
        compositor = {"env", host_->environment(), "WLR_BACKENDS=x11", "WLR_RENDERER=pixman", "cage", "--", "sleep",
                      "3600"};
#endif
    }
    // The bus's address goes to a file that the test reads; the compositor
    // leads a process group of its own, which is killed whole at the end.
    std::string script = "echo \"$DBUS_SESSION_BUS_ADDRESS\" > " + (home() / "bus").string() + "; exec \"$@\"";
    std::vector<std::string> command = {"setsid"};
    if (kind_ != Compositor::Cage) command.insert(command.end(), {"dbus-run-session", "--", "sh", "-c", script, "sh"});
    command.insert(command.end(), compositor.begin(), compositor.end());
    compositor_ = std::make_unique<ChildProcess>(asUser(command, environment));
    group_ = compositor_->pid();

    // cage names its socket itself: the first of the folder.
    const std::string socket = kind_ == Compositor::Cage ? "wayland-0" : kDesktopSocket;
    const bool bus = kind_ != Compositor::Cage;
    auto end = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < end && compositor_->running() &&
           (!std::filesystem::exists(user_.runtime() / socket) || (bus && !std::filesystem::exists(home() / "bus"))))
        std::this_thread::sleep_for(50ms);
    if (bus) bus_ = readWholeFile(home() / "bus");
    if (!bus_.empty() && bus_.back() == '\n') bus_.pop_back();
    if (!std::filesystem::exists(user_.runtime() / socket) || (bus && bus_.empty())) {
        failure_ = "the compositor did not open its socket: " + compositor_->errors();
        return;
    }
    waylandDisplay_ = socket;
    if (kind_ == Compositor::Cage) {
        if (!fitCageOutput(20s)) failure_ = "cage's output did not take the monitor's size: " + compositor_->errors();
        return;
    }
    // Both open their socket before their start is over: the names they
    // take on the bus at its end tell when their clients find everything.
    std::vector<std::string> names;
    if (kind_ == Compositor::KWin) names = {"org.kde.KWin"};
    if (kind_ == Compositor::Mutter) names = {"org.gnome.Mutter.IdleMonitor", "org.gnome.Mutter.RemoteDesktop"};
    auto allNamed = [&] {
        std::string listed = ChildProcess::run(asUser({"dbus-send", "--session", "--print-reply",
                                                       "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus.ListNames"},
                                                      {}),
                                               {});
        return std::all_of(names.begin(), names.end(),
                           [&](const std::string& name) { return listed.find('"' + name + '"') != std::string::npos; });
    };
    bool named = names.empty();
    while (!named && std::chrono::steady_clock::now() < end && compositor_->running()) {
        named = allNamed();
        if (!named) std::this_thread::sleep_for(50ms);
    }
    if (!named) {
        failure_ = "the compositor took no names on its bus: " + compositor_->errors();
        return;
    }
    if (!whyNoKeys(kind_).empty()) return;
    // Mutter's remote desktop, KWin's fake input.
    keyboard_ = start(
        {kind_ == Compositor::Mutter ? VELQUIN_REMOTE_DESKTOP_KEYS : kKWinKeys, (home() / "keys").string()});
    // Mutter puts the virtual keyboard on the seat at its first key: a
    // Shift now, so that the seat has its keyboard before the test's
    // programs start, as a desk's keyboard is there before them.
    constexpr unsigned kShift = 42;
    if (!waitForLines(*keyboard_, "ready", 1, 20s) || !typeKeys({kShift}))
        failure_ = "the compositor gave no keyboard: " + keyboard_->errors();
}

// The X11 back end opens its output's window at a size of its own; the
// window made the monitor's size, at the screen's corner, makes the output
// that size and the screen its picture. The window has the X server's focus,
// so that its keys go to cage.
bool CompositorSession::fitCageOutput(std::chrono::milliseconds timeout) {
#ifdef VELQUIN_CAGE_HOST_X
    auto end = std::chrono::steady_clock::now() + timeout;
    std::vector<Window> windows;
    while ((windows = host_->mappedWindows()).empty() && compositor_->running() &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
    if (windows.empty()) return false;
    const Size monitor = outputs_.front().size;
    const std::string window = std::to_string(windows.front());
    host_->xdotool({"windowsize", window, std::to_string(monitor.width), std::to_string(monitor.height)});
    host_->xdotool({"windowmove", window, "0", "0"});
    host_->xdotool({"windowfocus", window});
    // grim's picture has the size of the output as cage's clients see it.
    while (std::chrono::steady_clock::now() < end) {
        Picture picture = readPpm(run({"grim", "-t", "ppm", "-"}));
        if (picture.width == monitor.width && picture.height == monitor.height) return true;
        std::this_thread::sleep_for(20ms);
    }
#else
    (void)timeout;
#endif
    return false;
}

std::unique_ptr<ChildProcess> CompositorSession::holdGnomeInhibitor() const {
    auto ready = [](ChildProcess& child) { return waitForLines(child, "ready", 1, 10s); };
    if (!sessionManager_) {
        sessionManager_ = start({VELQUIN_GNOME_SESSION_MANAGER});
        if (!ready(*sessionManager_))
            std::fprintf(stderr, "no session manager: %s\n", sessionManager_->errors().c_str());
    }
    auto inhibitor = start({VELQUIN_GNOME_SESSION_MANAGER, "--inhibit"});
    if (!ready(*inhibitor)) std::fprintf(stderr, "no inhibitor: %s\n", inhibitor->errors().c_str());
    return inhibitor;
}

// Whether sway's seat has this capability (1 pointer, 2 keyboard), within the timeout.
bool CompositorSession::waitForSeat(int capability, std::chrono::milliseconds timeout) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    do {
        std::string seats = swaymsg({"-t", "get_seats"});
        constexpr std::string_view key = "\"capabilities\": ";
        size_t at = seats.find(key);
        if (at != std::string::npos && (std::atoi(seats.c_str() + at + key.size()) & capability)) return true;
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

bool CompositorSession::addPointer() {
    pointer_ = start({VELQUIN_VIRTUAL_POINTER});
    auto end = std::chrono::steady_clock::now() + 10s;
    while (pointer_->running() && pointer_->output().find("ready") == std::string::npos &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    if (pointer_->output().find("ready") != std::string::npos && waitForSeat(1, 10s)) return true;
    std::fprintf(stderr, "the virtual pointer did not come: %s\n", pointer_->errors().c_str());
    return false;
}

CompositorSession::~CompositorSession() {
    pointer_.reset();
    keyboard_.reset();
    sessionManager_.reset();
    screenCast_.clear();
    if (group_ > 0) kill(-group_, SIGKILL);
    if (compositor_) compositor_->wait(5s);
}

void CompositorSession::own(const std::filesystem::path& path) const { user_.own(path); }

void CompositorSession::writeFile(const std::filesystem::path& file, const std::string& text) const {
    std::filesystem::create_directories(file.parent_path());
    for (auto folder = file.parent_path(); folder != home() && folder.has_relative_path();
         folder = folder.parent_path())
        own(folder);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    own(file);
}

std::string CompositorSession::writeConfig() const {
    if (kind_ == Compositor::Weston) {
        auto file = home() / "weston.ini";
        writeFile(file, "[shell]\nbackground-color=0xFF" + hexColour(outputs_.front().background).substr(1) +
                            "\npanel-position=none\n");
        return file.string();
    }
    std::string config = "xwayland disable\n";
    for (const OutputPlan& output : outputs_)
        config += "output " + output.name + " resolution " + std::to_string(output.size.width) + "x" +
                  std::to_string(output.size.height) + " position " + std::to_string(output.position.x) + " " +
                  std::to_string(output.position.y) + " bg " + hexColour(output.background) + " solid_color\n";
    auto file = home() / "sway.config";
    writeFile(file, config);
    return file.string();
}

std::vector<std::string> CompositorSession::asUser(const std::vector<std::string>& command,
                                                   const std::vector<std::string>& environment) const {
    std::vector<std::string> variables;
    if (!waylandDisplay_.empty()) variables.push_back("WAYLAND_DISPLAY=" + waylandDisplay_);
    if (!swaySocket_.empty()) variables.push_back("SWAYSOCK=" + swaySocket_);
    if (!bus_.empty()) variables.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_);
    variables.insert(variables.end(), environment.begin(), environment.end());
    return user_.wrap(command, variables);
}

bool CompositorSession::waitForSockets(std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end && compositor_->running()) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(user_.runtime(), ignored)) {
            std::string name = entry.path().filename();
            if (!entry.is_socket(ignored)) continue;
            if (name.starts_with("wayland-")) waylandDisplay_ = name;
            if (name.starts_with("sway-ipc.")) swaySocket_ = entry.path().string();
        }
        bool ready = !waylandDisplay_.empty() && (kind_ != Compositor::Sway || !swaySocket_.empty());
        // The IPC socket exists a little before it answers.
        if (ready && (kind_ != Compositor::Sway || !swaymsg({"-t", "get_version"}).empty())) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

bool CompositorSession::waitForOutputs(std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // swaymsg writes JSON when its output is not a terminal.
        std::string listed = kind_ == Compositor::Sway ? swaymsg({"-t", "get_outputs"}) : "";
        bool all = true;
        for (const OutputPlan& output : outputs_)
            all = all &&
                  (kind_ != Compositor::Sway || listed.find("\"name\": \"" + output.name + "\"") != std::string::npos);
        // The background comes from swaybg a moment after the output.
        if (all && waitForPictures(
                       [](const OutputPlan& output, const Picture& picture) {
                           return picture.width == output.size.width && picture.height == output.size.height &&
                                  picture.share(output.background) == 1.0;
                       },
                       0ms))
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

std::unique_ptr<ChildProcess> CompositorSession::start(const std::vector<std::string>& command,
                                                       const std::vector<std::string>& environment) const {
    return std::make_unique<ChildProcess>(asUser(command, environment));
}

std::string CompositorSession::run(const std::vector<std::string>& command, int* status) const {
    return ChildProcess::run(asUser(command, {}), {}, status);
}

Picture CompositorSession::screenshot(const std::string& output) const {
    if (kind_ == Compositor::Sway) return readPpm(run({"grim", "-t", "ppm", "-o", output, "-"}));
    if (kind_ == Compositor::Weston) return westonScreenshot(user_.runtime() / waylandDisplay_);
#ifdef VELQUIN_CAGE_HOST_X
    if (kind_ == Compositor::Cage) return host_->screenshot();
#endif
    if (kind_ == Compositor::KWin && kKWinScreenshot) return readPpm(run({kKWinScreenshot}));
    if (kind_ == Compositor::Mutter && givesPictures()) {
        if (screenCast_.empty()) {
            // At the first picture: a Mutter session whose test takes none has no use for them.
            screenCast_.push_back(start({"pipewire"}));
            screenCast_.push_back(start({"wireplumber"}));
            // Until both have found each other and Mutter.
            auto end = std::chrono::steady_clock::now() + 20s;
            Picture picture;
            while ((picture = readPpm(run({VELQUIN_MUTTER_SCREENSHOT}))).pixels.empty() &&
                   std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(100ms);
            return picture;
        }
        return readPpm(run({VELQUIN_MUTTER_SCREENSHOT}));
    }
    return {};
}

std::string CompositorSession::whyNoPictures(Compositor compositor) {
    if (compositor == Compositor::KWin && !kKWinScreenshot)
        return "the build has no screenshot client for KWin (plasma-wayland-protocols is missing)";
    if (compositor == Compositor::Mutter)
        for (const char* program : {"pipewire", "wireplumber", "gst-launch-1.0"})
            if (!onPath(program))
                return std::string("Mutter gives pictures only through a screen cast, which needs ") + program +
                       " (scripts/setup.sh installs it)";
    return {};
}

std::string CompositorSession::swaymsg(const std::vector<std::string>& words, int* status) const {
    std::vector<std::string> command{"swaymsg"};
    command.insert(command.end(), words.begin(), words.end());
    return run(command, status);
}

bool CompositorSession::type(const std::vector<std::string>& words) const {
    std::vector<std::string> command{"wtype"};
    command.insert(command.end(), words.begin(), words.end());
    int status = -1;
    run(command, &status);
    return status == 0;
}

bool CompositorSession::movePointer(int dx, int dy) const {
    int status = -1;
    swaymsg({"seat", "seat0", "cursor", "move", std::to_string(dx), std::to_string(dy)}, &status);
    return status == 0;
}

void CompositorSession::killCompositor() {
    if (group_ > 0) kill(-group_, SIGKILL);
    if (compositor_) compositor_->wait(5s);
    group_ = -1;
}

std::string CompositorSession::whyNoKeys(Compositor compositor) {
    if (compositor == Compositor::KWin && !kKWinKeys)
        return "the build has no fake-input client for KWin (plasma-wayland-protocols is missing)";
    return {};
}

bool CompositorSession::typeKeys(const std::vector<unsigned>& codes) const {
#ifdef VELQUIN_CAGE_HOST_X
    if (kind_ == Compositor::Cage) {
        // X's key codes are Linux's moved by 8; xdotool takes a number as a key code, and the back end
        // moves it back, whatever the X server's own keymap.
        std::vector<std::string> command = {"key", "--delay", "20"};
        for (unsigned code : codes) command.push_back(std::to_string(code + 8));
        return host_->xdotool(command);
    }
#endif
    if ((kind_ != Compositor::Mutter && kind_ != Compositor::KWin) || !keyboard_) return false;
    {
        std::ofstream keys(home() / "keys", std::ios::trunc);
        for (unsigned code : codes) keys << code << ' ';
    }
    size_t before = occurrences(keyboard_->output(), "pressed");
    keyboard_->signal(SIGUSR1);
    return waitForLines(*keyboard_, "pressed", before + 1, 10s);
}

bool CompositorSession::pressKey() const {
    constexpr unsigned kKeyX = 45;
    return typeKeys({kKeyX});
}

}  // namespace velquin::testing
