// zarn4olv --when-idle under each server that offers an idle source, the
// same cases for each: no saver while input comes, one saver the delay
// after the last input, a key ends it and the next idle time starts it
// again, an inhibitor keeps it away, SIGTERM ends both with 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/x11/XServer.h"
#include "support/wayland/CompositorSession.h"
#include "support/ExecutableRun.h"
#include "support/TestPlatform.h"

namespace velquin::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The savers a watcher runs: its child processes.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent && state != 'Z')
            children.push_back(std::stoi(entry.path().filename().string()));
    }
    return children;
}

bool processExists(pid_t pid) { return std::filesystem::exists("/proc/" + std::to_string(pid)); }

// A server with its idle source, and what the tests do inside it.
class IdleSession {
public:
    virtual ~IdleSession() = default;
    // Empty once the server runs; else why not.
    virtual std::string failure() const = 0;
    virtual std::filesystem::path home() const = 0;
    // A program inside the session.
    virtual std::unique_ptr<ChildProcess> start(const std::vector<std::string>& command) const = 0;
    // One key, as a person at the keyboard presses it.
    virtual bool pressKey() const = 0;
    // What keeps the desktop from going idle while it runs, as a video player does.
    virtual std::unique_ptr<ChildProcess> holdInhibitor() const = 0;
    // Ends the server, as a crash or the session's end does.
    virtual void endServer() = 0;
};

// The client that holds zwp_idle_inhibitor_v1, once it says it does.
std::unique_ptr<ChildProcess> startInhibitor(const IdleSession& session) {
    auto inhibitor = session.start({VELQUIN_IDLE_INHIBITOR});
    auto end = Clock::now() + 10s;
    while (inhibitor->output().find("ready") == std::string::npos && inhibitor->running() && Clock::now() < end)
        std::this_thread::sleep_for(50ms);
    EXPECT_NE(inhibitor->output().find("ready"), std::string::npos) << inhibitor->errors();
    return inhibitor;
}

class XvfbSession final : public IdleSession {
public:
    std::string failure() const override { return server_.started() ? "" : "Xvfb did not start"; }
    std::filesystem::path home() const override { return home_.path(); }
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& command) const override {
        // Nothing but the X server: no compositor and no session bus to find first.
        return std::make_unique<ChildProcess>(
            command, std::vector<std::string>{server_.environment(), "WAYLAND_DISPLAY=", "DBUS_SESSION_BUS_ADDRESS=",
                                              "XDG_RUNTIME_DIR=" + home().string()});
    }
    bool pressKey() const override {
        server_.xdotool({"key", "x"});
        return true;
    }
    void endServer() override {
        server_.disconnect();
        kill(server_.pid(), SIGKILL);
    }
    // A video player resets the server's screen saver every few seconds.
    std::unique_ptr<ChildProcess> holdInhibitor() const override {
        return start({"sh", "-c", "while :; do xset s reset; sleep 1; done"});
    }

private:
    XServer server_{{640, 480}};
    TemporaryFolder home_;
};

class SwaySession final : public IdleSession {
public:
    std::string failure() const override { return session_.failure(); }
    std::filesystem::path home() const override { return session_.home(); }
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& command) const override {
        return session_.start(command);
    }
    bool pressKey() const override { return session_.type({"x"}); }
    std::unique_ptr<ChildProcess> holdInhibitor() const override { return startInhibitor(*this); }
    void endServer() override { session_.killCompositor(); }

private:
    CompositorSession session_{Compositor::Sway, {{"HEADLESS-1", {800, 600}, {0, 0}}}};
};

// KWin and Mutter, each on its own session bus, and cage.
class DesktopSession final : public IdleSession {
public:
    explicit DesktopSession(Compositor kind) : kind_(kind), compositor_(kind, {800, 600}) {}
    std::string failure() const override { return compositor_.failure(); }
    std::filesystem::path home() const override { return compositor_.home(); }
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& command) const override {
        return compositor_.start(command);
    }
    bool pressKey() const override { return compositor_.pressKey(); }
    void endServer() override { compositor_.killCompositor(); }
    // GNOME's programs ask its session manager, which Mutter heeds, not the compositor.
    std::unique_ptr<ChildProcess> holdInhibitor() const override {
        return kind_ == Compositor::Mutter ? compositor_.holdGnomeInhibitor() : startInhibitor(*this);
    }

private:
    Compositor kind_;
    CompositorSession compositor_;
};

struct IdleSourceRow {
    const char* server;
    const char* source;  // as the watcher names it when it starts
    std::function<std::string()> unavailable;
    std::function<std::unique_ptr<IdleSession>()> open;
    // Empty where the session can give keys; else why not.
    std::string noKeys = {};
};

// So that a row is named in the list of tests, not shown as its bytes.
void PrintTo(const IdleSourceRow& row, std::ostream* out) { *out << row.server; }

std::string xvfbUnavailable() {
    for (const char* program : {"Xvfb", "xdotool", "xset"})
        if (ChildProcess::run({"sh", "-c", std::string("command -v ") + program}, {}).empty())
            return std::string(program) + " is not installed (scripts/setup.sh installs it)";
    return {};
}

const IdleSourceRow kRows[] = {
    {"Xvfb", "the X server's IDLETIME counter", xvfbUnavailable, [] { return std::make_unique<XvfbSession>(); }},
    // sway 1.7 offers KDE's idle protocol and not yet ext-idle-notify-v1.
    {"Sway", "org_kde_kwin_idle", [] { return CompositorSession::unavailable(Compositor::Sway); },
     [] { return std::make_unique<SwaySession>(); }},
    {"KWin", "ext-idle-notify-v1", [] { return CompositorSession::unavailable(Compositor::KWin); },
     [] { return std::make_unique<DesktopSession>(Compositor::KWin); }, CompositorSession::whyNoKeys(Compositor::KWin)},
    {"Mutter", "org.gnome.Mutter.IdleMonitor", [] { return CompositorSession::unavailable(Compositor::Mutter); },
     [] { return std::make_unique<DesktopSession>(Compositor::Mutter); }},
    {"Cage", "org_kde_kwin_idle", [] { return CompositorSession::unavailable(Compositor::Cage); },
     [] { return std::make_unique<DesktopSession>(Compositor::Cage); }},
};

constexpr auto kDelay = 2s;

// The watcher inside a session, and what the tests see of it.
class WatcherTest : public ::testing::Test {
protected:
    // The watcher with this option, once it has said which source it heard
    // and the delay it took.
    void startWatcher(const std::string& option, const std::string& source, const std::string& delay = "2 s") {
        watcher = session->start({VELQUIN_EXECUTABLE, option, "--settings-dir=" + session->home().string()});
        auto end = Clock::now() + 10s;
        while (watcher->errors().find('\n') == std::string::npos && watcher->running() && Clock::now() < end)
            std::this_thread::sleep_for(20ms);
        std::string expected = "the saver starts after " + delay + " without input (" + source + ")";
        ASSERT_NE(watcher->errors().find(expected), std::string::npos) << watcher->errors();
    }

    std::vector<pid_t> savers() const { return childrenOf(watcher->pid()); }

    // Waits for the watcher to have a saver; its pid, or 0.
    pid_t waitForSaver(std::chrono::milliseconds timeout) const {
        auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            if (auto running = savers(); !running.empty()) return running.front();
            std::this_thread::sleep_for(20ms);
        }
        return 0;
    }

    // A key each second for this long, with no saver between; the time of the last key.
    Clock::time_point keysWithoutSaver(std::chrono::seconds span) const {
        Clock::time_point last = Clock::now();
        for (auto end = Clock::now() + span; Clock::now() < end;) {
            EXPECT_TRUE(session->pressKey());
            last = Clock::now();
            std::this_thread::sleep_for(1s);
            EXPECT_EQ(savers().size(), 0u) << "a saver started while keys came";
        }
        return last;
    }

    // A key each second until the saver ends; the time of the last key.
    Clock::time_point keysUntilItEnds(pid_t saver) const {
        // The saver may still be making its window.
        Clock::time_point last = Clock::now();
        auto end = Clock::now() + 15s;
        while (processExists(saver) && Clock::now() < end) {
            EXPECT_TRUE(session->pressKey());
            last = Clock::now();
            std::this_thread::sleep_for(1s);
        }
        EXPECT_FALSE(processExists(saver)) << "a key did not end the saver; " << watcher->errors();
        return last;
    }

    // The watcher ends with 0 on SIGTERM, and the saver with it.
    void expectSigtermEndsBoth(pid_t saver) const {
        watcher->signal(SIGTERM);
        EXPECT_EQ(watcher->wait(10s), 0) << watcher->errors();
        if (saver) {
            EXPECT_FALSE(processExists(saver)) << "the saver outlived the watcher";
        }
    }

    std::unique_ptr<IdleSession> session;
    std::unique_ptr<ChildProcess> watcher;
};

class WhenIdle : public WatcherTest, public ::testing::WithParamInterface<IdleSourceRow> {
protected:
    void SetUp() override {
        if (std::string why = GetParam().unavailable(); !why.empty()) GTEST_SKIP() << why;
    }
    // The server, once the test knows that it can run there.
    void open() {
        session = GetParam().open();
        ASSERT_EQ(session->failure(), "");
    }
    void startWatcher() { WatcherTest::startWatcher("--when-idle=2s", GetParam().source); }
};

TEST_P(WhenIdle, OneSaverTheDelayAfterTheLastInputAndAgainAfterAKeyEndedIt) {
    if (!GetParam().noKeys.empty()) GTEST_SKIP() << GetParam().noKeys;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(startWatcher());
    Clock::time_point lastKey = keysWithoutSaver(5s);
    pid_t saver = waitForSaver(10s);
    ASSERT_NE(saver, 0) << "no saver after the input stopped; " << watcher->errors();
    EXPECT_GE(Clock::now() - lastKey, kDelay - 200ms) << "the saver came before the delay";
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(savers(), std::vector<pid_t>{saver}) << "one saver, and only one";

    lastKey = keysUntilItEnds(saver);
    ASSERT_FALSE(processExists(saver));
    pid_t next = waitForSaver(10s);
    ASSERT_NE(next, 0) << "no saver at the next idle time; " << watcher->errors();
    EXPECT_GE(Clock::now() - lastKey, kDelay - 200ms) << "the next saver came before the delay";
    expectSigtermEndsBoth(next);
}

TEST_P(WhenIdle, AnInhibitorHeldKeepsTheSaverAway) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto inhibitor = session->holdInhibitor();
    ASSERT_TRUE(inhibitor->running()) << inhibitor->errors();
    ASSERT_NO_FATAL_FAILURE(startWatcher());
    std::this_thread::sleep_for(3 * kDelay);
    EXPECT_EQ(savers().size(), 0u) << "a saver started while the inhibitor was held";
    inhibitor->signal(SIGTERM);
    inhibitor->wait(5s);
    pid_t saver = waitForSaver(10s);
    EXPECT_NE(saver, 0) << "no saver once the inhibitor was let go; " << watcher->errors();
    expectSigtermEndsBoth(saver);
}

// The Desktop settings' delay and their "(keiner)", read again at each idle time.
TEST_F(WatcherTest, WinIniGivesTheDelayAndScreenSaveActiveZeroStartsNothing) {
    if (std::string why = xvfbUnavailable(); !why.empty()) GTEST_SKIP() << why;
    session = std::make_unique<XvfbSession>();
    ASSERT_EQ(session->failure(), "");
    auto winIni = [&](int active) {
        std::ofstream(session->home() / "win.ini")
            << "[windows]\r\nScreenSaveActive=" << active << "\r\nScreenSaveTimeOut=2\r\n";
    };
    winIni(1);
    ASSERT_NO_FATAL_FAILURE(startWatcher("--when-idle", kRows[0].source));
    pid_t saver = waitForSaver(10s);
    ASSERT_NE(saver, 0) << "no saver after win.ini's delay; " << watcher->errors();
    winIni(0);
    keysUntilItEnds(saver);
    std::this_thread::sleep_for(3 * kDelay);
    EXPECT_EQ(savers().size(), 0u) << "a saver started with ScreenSaveActive=0";
    expectSigtermEndsBoth(0);
}

// Each mistake is one line on standard error before anything waits.
TEST(WhenIdleCommandLine, MistakesAndASessionWithoutIdleSignalAreOneLineEach) {
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {{"--when-idle=0"}, 2, "bad value '0' for --when-idle"},
        {{"--when-idle=25h"}, 2, "bad value '25h' for --when-idle"},
        {{"--when-idle=1441"}, 2, "bad value '1441' for --when-idle"},
        {{"--when-idle=90x"}, 2, "bad value '90x' for --when-idle"},
        {{"--when-idle="}, 2, "bad value '' for --when-idle"},
        {{"--when-idle", "/c"}, 2, "--when-idle starts the saver (/s), not '/c'"},
        {{"--when-idle", "--headless"}, 2, "not with --headless"},
        {{"--lines=99", "--when-idle=5"}, 2, "bad value '99' for --lines"},
        {{"--when-idle=90s", "--screen=native", "/s"}, 1, "nothing here tells when the desktop is idle ("},
    };
    TemporaryFolder runtime;
    ExecutableEnvironment environment;
    environment.removed = {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"};
    environment.runtimeDir = runtime.path();
    for (const Case& c : cases) {
        ExecutableRun run = runExecutable(c.words, environment);
        EXPECT_EQ(run.exitStatus, c.status) << c.words.front() << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// A libsystemd without sd-bus leaves GNOME's source out, with its reason
// beside the other sources' on the one line.
TEST(WhenIdleCommandLine, GnomesSourceWithoutSdBusIsOneReasonOnTheLine) {
    std::string linked;
    if (FILE* ldd = popen("ldd " VELQUIN_EXECUTABLE, "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, ldd)) > 0;) linked.append(buffer, n);
        pclose(ldd);
    }
    // Then the library it loads is the one already there.
    if (linked.find("libsystemd.so.0") != std::string::npos) GTEST_SKIP() << "a library it links brings libsystemd";
    TemporaryFolder runtime;
    ExecutableEnvironment environment;
    environment.removed = {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"};
    environment.runtimeDir = runtime.path();
    environment.variables = {{"LD_LIBRARY_PATH", VELQUIN_SYSTEMD_WITHOUT_SD_BUS}};
    ExecutableRun run = runExecutable({"--when-idle=90s", "/s"}, environment);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_NE(run.err.find("org.gnome.Mutter.IdleMonitor: cannot load sd-bus (" VELQUIN_SYSTEMD_WITHOUT_SD_BUS
                           "/libsystemd.so.0: undefined symbol: sd_bus_open_user)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_P(WhenIdle, TheSessionsDisplayGoingAwayEndsItWithOneAndALine) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(startWatcher());
    session->endServer();
    EXPECT_EQ(watcher->wait(10s), 1) << watcher->errors();
    std::string errors = watcher->errors();
    EXPECT_NE(errors.find("\nzarn4olv: the session's display went away ("), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << "the start's line and one more: " << errors;
}

INSTANTIATE_TEST_SUITE_P(Sources, WhenIdle, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.server); });

}  // namespace
}  // namespace velquin::testing
