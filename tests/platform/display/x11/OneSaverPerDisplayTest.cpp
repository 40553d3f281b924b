// The previous instance is a copy on the same display: the real executable
// on two private X servers that share one runtime folder, as two X sessions
// of one user do.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "support/x11/XServer.h"
#include "support/TestPlatform.h"

namespace velquin::testing {
namespace {

using namespace std::chrono_literals;

// Runs the executable as child processes against two X servers and checks which copies stay, which
// end at once with exit code 0, and what remains in the runtime folder. Each test starts savers
// through the fixture, which passes the display, settings folder and runtime folder in the
// environment. Both servers share that runtime folder, so it must be empty only after every saver
// started has ended.
constexpr Size kScreen{320, 240};

class OneSaverPerDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(first_.started()) << "Xvfb did not start";
        ASSERT_TRUE(second_.started()) << "Xvfb did not start";
    }

    std::unique_ptr<ChildProcess> start(const std::string& display, std::vector<std::string> words = {"/s"}) {
        // The executable goes in front of the arguments; the vector is a copy, so the caller's
        // list stays as it was.
        words.insert(words.begin(), VELQUIN_EXECUTABLE);
        return std::make_unique<ChildProcess>(
            words, std::vector<std::string>{"DISPLAY=" + display, "VELQUIN_SETTINGS_DIR=" + settings_.path().string(),
                                            "XDG_RUNTIME_DIR=" + runtime_.path().string(), "XSCREENSAVER_WINDOW="});
    }

    // Polls every 20 ms for up to 10 s and gives up early if the saver ends. The last query
    // decides the result. A window mapped beforehand satisfies it at once, so the server must
    // start without one.
    static bool waitForWindow(const XServer& server, ChildProcess& saver) {
        auto end = std::chrono::steady_clock::now() + 10s;
        while (server.mappedWindows().empty() && saver.running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(20ms);
        return !server.mappedWindows().empty();
    }

    std::vector<std::string> leftInRuntimeFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(runtime_.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    XServer first_{kScreen};
    XServer second_{kScreen};
    TemporaryFolder settings_;
    TemporaryFolder runtime_;
};

TEST_F(OneSaverPerDisplayTest, EachDisplayHasASaverAndASecondOnTheSameDisplayEndsAtOnce) {
    auto one = start(first_.name());
    ASSERT_TRUE(waitForWindow(first_, *one)) << one->errors();
    auto other = start(second_.name());
    EXPECT_TRUE(waitForWindow(second_, *other)) << "a saver on another display stopped this one: " << other->errors();

    // The same server, however DISPLAY names it (the screen number drops out).
    const std::string number = first_.name().substr(1);
    // With a first name of ":99" the loop tries ":99", ":99.0" and "unix:99".
    for (const std::string& display : {first_.name(), ":" + number + ".0", "unix:" + number}) {
        auto again = start(display);
        EXPECT_EQ(again->wait(10s), std::optional<int>(0)) << display;
        // The first line: a sanitizer build's leak checker may add its account of SDL's D-Bus connection.
        const std::string& errors = again->errors();
        // Without a newline, npos + 1 wraps to 0 and the comparison gets an empty string, which
        // fails.
        EXPECT_EQ(errors.substr(0, errors.find('\n') + 1),
                  "zarn4olv: another copy of the program runs, so this one ended at once\n")
            << display;
    }
    // The refused copies must not have ended the saver that was there first.
    EXPECT_TRUE(one->running());
    for (auto* saver : {one.get(), other.get()}) {
        saver->signal(SIGTERM);
        EXPECT_EQ(saver->wait(5s), std::optional<int>(0)) << saver->errors();
    }
    EXPECT_EQ(leftInRuntimeFolder(), std::vector<std::string>{}) << "the lock files stay after the runs";
}

TEST_F(OneSaverPerDisplayTest, TheDaemonsWindowsLeaveNoLockFiles) {
    // A daemon hands every run a window of its own; the lock of each goes with its run.
    ::Display* x = first_.connection();
    for (const char* how : {"SIGTERM", "the window destroyed", "a second copy beside it"}) {
        Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 200, 150, 0, 0, 0);
        XMapWindow(x, window);
        // The server must know the window before another client is given its id.
        XSync(x, False);
        auto saver = start(first_.name(), {"--window-id=" + std::to_string(window)});
        // A fixed wait, since the test's own window is already mapped and waitForWindow would not
        // wait for the saver.
        std::this_thread::sleep_for(700ms);
        ASSERT_TRUE(saver->running()) << how << ": " << saver->errors();
        if (std::string(how) == "a second copy beside it") {
            auto again = start(first_.name(), {"--window-id=" + std::to_string(window)});
            EXPECT_EQ(again->wait(10s), std::optional<int>(0)) << how;
        }
        if (std::string(how) == "the window destroyed") {
            // No signal here: losing the window alone must end the saver with 0.
            XDestroyWindow(x, window);
            XSync(x, False);
        } else {
            saver->signal(SIGTERM);
        }
        EXPECT_EQ(saver->wait(5s), std::optional<int>(0)) << how << ": " << saver->errors();
        EXPECT_EQ(leftInRuntimeFolder(), std::vector<std::string>{}) << how;
        // Destroying a window twice raises BadWindow, and Xlib's default error handler would end
        // the test process.
        if (std::string(how) != "the window destroyed") XDestroyWindow(x, window);
    }
}

}  // namespace
}  // namespace velquin::testing
