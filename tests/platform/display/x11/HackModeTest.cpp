// The real executable as a screen-saver daemon's hack: drawing into a window
// that it is handed (by the real XScreenSaver daemon, or made by the test as
// a daemon would), on a private X server, read back with xwd.
// GoogleTest comes before X11, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "ScreenSaverDaemon.h"
#include "support/x11/XServer.h"
#include "display/shared/ScreenScaling.h"
#include "gdi/BuiltinDesktop.h"
#include "gdi/Surface.h"
#include "support/ExecutableRun.h"
#include "support/TestPlatform.h"

namespace velquin::testing {
namespace {

using namespace std::chrono_literals;

constexpr Size kProgram{640, 480};
constexpr Size kServer{1024, 768};
constexpr uint32_t kWindowBackground = 0xFF00FF;

uint32_t stripes(int x, int y) { return ((x / 16 + y / 16) % 2) ? 0x3060C0 : 0xE0A020; }

std::string hex(unsigned long id) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%lX", id);
    return text;
}

// What a window of this size shows of the program's screen: scaled as the
// platform scales, black bars around.
Picture shownIn(Size window, const std::function<uint32_t(int x, int y)>& programPixel, Size program = kProgram) {
    shared::ScreenScaling scaling(program, window);
    Picture picture{window.width, window.height, std::vector<uint32_t>(size_t(window.width * window.height), 0)};
    Rect area = scaling.area();
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            Point p = scaling.toProgram({x, y});
            picture.pixels[size_t(y * window.width + x)] = programPixel(p.x, p.y);
        }
    }
    return picture;
}

// The built-in desktop on a program screen of this size, scaled into the window.
Picture builtinShownIn(Size window, Size program = kProgram) {
    gdi::Surface desktop(program.width, program.height);
    gdi::drawBuiltinDesktop(desktop);
    return shownIn(
        window, [&](int x, int y) { return desktop.at(x, y); }, program);
}

// The pixels of the screen in `area` that are not those of `expected`.
int differences(const Picture& shot, Point origin, const Picture& expected, std::string* first = nullptr) {
    int count = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            uint32_t seen = shot.at(origin.x + x, origin.y + y);
            if (seen == expected.at(x, y)) continue;
            if (count++ == 0 && first) {
                std::ostringstream text;
                text << "first wrong pixel at " << x << "," << y << " of the window: " << std::hex << seen
                     << " instead of " << expected.at(x, y);
                *first = text.str();
            }
        }
    }
    return count;
}

class HackModeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.started()) << "Xvfb did not start"; }

    Window makeWindow(Rect at) {
        ::Display* x = server_.connection();
        Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), at.left, at.top, unsigned(at.width()),
                                            unsigned(at.height()), 0, 0, kWindowBackground);
        XMapWindow(x, window);
        XSync(x, False);
        return window;
    }

    // The saver as a daemon starts it: with the daemon's home, which holds
    // no settings of the daemon, and nothing but these arguments.
    std::unique_ptr<ChildProcess> startSaver(std::vector<std::string> arguments, std::string daemonWindow = "") {
        arguments.insert(arguments.begin(), VELQUIN_EXECUTABLE);
        return std::make_unique<ChildProcess>(
            arguments, std::vector<std::string>{server_.environment(), "HOME=" + home_.path().string(),
                                                "VELQUIN_SETTINGS_DIR=" + home_.path().string(),
                                                "XDG_RUNTIME_DIR=" + home_.path().string(),
                                                "XSCREENSAVER_WINDOW=" + daemonWindow});
    }

    // Waits until the screen at `origin` shows `expected`; the last screenshot.
    Picture waitFor(Point origin, const Picture& expected, std::chrono::milliseconds timeout = 5s) {
        auto end = std::chrono::steady_clock::now() + timeout;
        Picture shot = server_.screenshot();
        while (differences(shot, origin, expected) != 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(50ms);
            shot = server_.screenshot();
        }
        return shot;
    }

    void expectShown(Point origin, const Picture& expected, const std::string& what) {
        std::string first;
        Picture shot = waitFor(origin, expected);
        EXPECT_EQ(differences(shot, origin, expected, &first), 0) << what << ": " << first;
    }

    static void expectCleanEnd(ChildProcess& saver, const std::string& what) {
        EXPECT_EQ(saver.wait(5s), std::optional<int>(0)) << what;
        EXPECT_EQ(saver.errors(), "") << what;
    }

    XServer server_{kServer};
    TemporaryFolder home_;
};

// Without its timer the saver shows only the desktop it started on, so that
// the window's pixels can be compared exactly.
const std::string kStill = "--fault=SetTimer";
// The platform's own screen, for the tests of the scaling.
const std::string kEra = "--screen=640x480";

TEST_F(HackModeTest, EveryWayOfNamingTheWindowDrawsIntoItScaledWithBlackBars) {
    server_.paintRoot(stripes);
    const Rect at{50, 60, 450, 260};  // 400 x 200: a 267 x 200 picture between two bars
    Window window = makeWindow(at);
    std::string decimal = std::to_string(window);
    struct Case {
        std::vector<std::string> arguments;
        std::string daemonWindow;
    } cases[] = {
        {{kStill, kEra, "--window-id=" + hex(window)}, ""},
        {{kStill, kEra, "--window-id", decimal}, ""},  // as the daemon's settings program writes it
        {{kStill, kEra, "-window-id=" + decimal}, ""},
        {{kStill, kEra}, hex(window)},
        {{kStill, kEra, "--root"}, hex(window)},
        {{kStill, kEra, "-root"}, hex(window)},
    };
    for (const Case& c : cases) {
        std::string what = ::testing::PrintToString(c.arguments) + " XSCREENSAVER_WINDOW=" + c.daemonWindow;
        XClearWindow(server_.connection(), window);
        auto saver = startSaver(c.arguments, c.daemonWindow);
        expectShown({at.left, at.top}, builtinShownIn({at.width(), at.height()}), what);
        EXPECT_EQ(server_.screenshot().at(at.right + 2, at.top), stripes(at.right + 2, at.top))
            << what << ": it drew outside the window";
        EXPECT_EQ(server_.mappedWindows(), std::vector<Window>{window}) << what << ": it made a window of its own";
        saver->signal(SIGTERM);
        expectCleanEnd(*saver, what);
    }
}

TEST_F(HackModeTest, AWindowThatChangesItsSizeShowsTheScreenScaledAgain) {
    const Rect at{10, 20, 410, 220};
    Window window = makeWindow(at);
    auto saver = startSaver({kStill, kEra, "--window-id=" + hex(window)});
    expectShown({at.left, at.top}, builtinShownIn({400, 200}), "at first");
    for (Size size : {Size{300, 500}, Size{640, 480}, Size{1000, 700}}) {
        XResizeWindow(server_.connection(), window, unsigned(size.width), unsigned(size.height));
        XSync(server_.connection(), False);
        expectShown({at.left, at.top}, builtinShownIn(size),
                    "at " + std::to_string(size.width) + "x" + std::to_string(size.height));
    }
    saver->signal(SIGTERM);
    expectCleanEnd(*saver, "after the resizes");
}

TEST_F(HackModeTest, TheOwnSizeOfTheWindowIsTheScreenOnRequest) {
    const Rect at{0, 0, 320, 240};
    Window window = makeWindow(at);
    auto saver = startSaver({kStill, "--screen=native", "--window-id=" + hex(window)});
    // A program screen of the window's size shows the built-in desktop at that size, unscaled.
    gdi::Surface desktop(at.width(), at.height());
    gdi::drawBuiltinDesktop(desktop);
    Picture expected{at.width(), at.height(), {}};
    for (int y = 0; y < at.height(); ++y)
        for (int x = 0; x < at.width(); ++x) expected.pixels.push_back(desktop.at(x, y));
    expectShown({0, 0}, expected, "--screen=native");
    saver->signal(SIGTERM);
    expectCleanEnd(*saver, "--screen=native");
}

// Width and height from a PNG file's header, as "WxH".
std::string pngSize(const std::filesystem::path& file) {
    std::string bytes = readWholeFile(file);
    if (bytes.size() < 24) return "no picture";
    auto word = [&](size_t at) {
        return int(uint8_t(bytes[at]) << 24 | uint8_t(bytes[at + 1]) << 16 | uint8_t(bytes[at + 2]) << 8 |
                   uint8_t(bytes[at + 3]));
    };
    return std::to_string(word(16)) + "x" + std::to_string(word(20));
}

TEST_F(HackModeTest, TheProgramsScreenIsTheWindowDividedByAWholeFactor) {
    struct Case {
        Size window;
        std::string option;
        std::string program;
    } cases[] = {
        {{320, 200}, "", "320x200"},  // the settings program's preview
        {{640, 480}, "", "640x480"},
        {{1600, 900}, "", "1600x900"},  // half of it would be under 480 rows
        {{1920, 1080}, "", "960x540"},
        {{2560, 1440}, "", "1280x720"},
        {{3840, 2160}, "", "1280x720"},
        {{1920, 1080}, kEra, "640x480"},
        {{1920, 1080}, "--screen=native", "1920x1080"},
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.window.width) + "x" + std::to_string(c.window.height) + " " + c.option;
        Window window = makeWindow({0, 0, c.window.width, c.window.height});
        auto picture = home_.path() / "screen.png";
        std::vector<std::string> arguments{kStill, "--screenshot=" + picture.string(), "--window-id=" + hex(window)};
        if (!c.option.empty()) arguments.push_back(c.option);
        auto saver = startSaver(arguments);
        std::this_thread::sleep_for(500ms);
        saver->signal(SIGTERM);
        expectCleanEnd(*saver, what);
        EXPECT_EQ(pngSize(picture), c.program) << what;
        std::filesystem::remove(picture);
        XDestroyWindow(server_.connection(), window);
    }
}

TEST_F(HackModeTest, RootWithoutADaemonsWindowDrawsOnTheRootWindowAndGivesItBack) {
    server_.paintRoot(stripes);
    auto saver = startSaver({kStill, "--root"});
    expectShown({0, 0}, builtinShownIn(kServer, kServer), "--root");
    saver->signal(SIGTERM);
    expectCleanEnd(*saver, "--root");
    Picture after = server_.screenshot();
    EXPECT_EQ(after.at(500, 400), stripes(500, 400)) << "the root window's own background is not back";
}

TEST_F(HackModeTest, EachWindowHasACopyOfItsOwnButAWindowOnlyOne) {
    // A daemon runs a hack on each monitor at once.
    const Rect left{0, 0, 320, 240}, right{400, 0, 720, 240};
    Window first = makeWindow(left);
    Window second = makeWindow(right);
    auto one = startSaver({kStill, "--window-id=" + hex(first)});
    auto other = startSaver({kStill, "--window-id=" + hex(second)});
    expectShown({left.left, left.top}, builtinShownIn({320, 240}, {320, 240}), "the first window");
    expectShown({right.left, right.top}, builtinShownIn({320, 240}, {320, 240}), "the second window");
    // A second copy in the same window is a previous instance: it ends at once, showing nothing, and says why.
    auto again = startSaver({"--window-id=" + hex(first)});
    EXPECT_EQ(again->wait(5s), std::optional<int>(0));
    EXPECT_EQ(again->errors(),
              "zarn4olv: another copy of the program runs in this window, so this one ended at once\n");
    EXPECT_TRUE(one->running());
    for (auto* saver : {one.get(), other.get()}) {
        saver->signal(SIGTERM);
        expectCleanEnd(*saver, "a copy in its window");
    }
}

TEST_F(HackModeTest, InputStaysWithTheDaemon) {
    const Rect at{100, 100, 500, 400};
    Window window = makeWindow(at);
    server_.xdotool({"mousemove", "300", "250"});
    Point pointer = server_.pointer();
    auto saver = startSaver({"--window-id=" + hex(window)});
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(server_.pointer(), pointer) << "the pointer was moved";
    ::Display* x = server_.connection();
    EXPECT_EQ(XGrabKeyboard(x, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess)
        << "the keyboard is taken";
    XUngrabKeyboard(x, CurrentTime);
    EXPECT_EQ(XGrabPointer(x, DefaultRootWindow(x), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess)
        << "the pointer is taken";
    XUngrabPointer(x, CurrentTime);
    XSync(x, False);
    // Waking up is the daemon's work: the saver hears none of this.
    server_.xdotool({"mousemove_relative", "--", "40", "30"});
    server_.xdotool({"key", "x"});
    server_.xdotool({"click", "1"});
    EXPECT_FALSE(saver->wait(700ms)) << "input ended the saver; stderr: " << saver->errors();
    EXPECT_EQ(server_.mappedWindows(), std::vector<Window>{window});
    saver->signal(SIGTERM);
    expectCleanEnd(*saver, "after the input");
}

TEST_F(HackModeTest, SignalsAndAVanishedWindowEndItWithStatusZeroAndNothingOnStandardError) {
    const Rect at{0, 0, 400, 300};
    const Picture untouched{at.width(), at.height(),
                            std::vector<uint32_t>(size_t(at.width() * at.height()), kWindowBackground)};
    struct Case {
        const char* what;
        int signal;  // 0: the daemon destroys the window instead
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"the window destroyed", 0}};
    for (const Case& c : cases) {
        Window window = makeWindow(at);
        auto saver = startSaver({"--window-id=" + hex(window)});
        auto end = std::chrono::steady_clock::now() + 5s;
        while (differences(server_.screenshot(), {0, 0}, untouched) == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(50ms);
        // The intro and the polygons draw meanwhile, so that requests for the
        // window are on their way when it goes.
        std::this_thread::sleep_for(500ms);
        if (c.signal) {
            saver->signal(c.signal);
        } else {
            XDestroyWindow(server_.connection(), window);
            XSync(server_.connection(), False);
        }
        expectCleanEnd(*saver, c.what);
        if (c.signal) XDestroyWindow(server_.connection(), window);
    }
}

TEST_F(HackModeTest, OnlyTheSaverRunsThereAndAnyOtherWordIsRefusedBeforeAnythingIsDrawn) {
    const Rect at{0, 0, 320, 240};
    const Picture untouched{at.width(), at.height(),
                            std::vector<uint32_t>(size_t(at.width() * at.height()), kWindowBackground)};
    const std::string refused = "' is refused: in a screen saver's window the program only saves the screen (/s)";
    struct Case {
        std::vector<std::string> words;
        std::string error;  // the line's message; empty: the saver runs and SIGTERM ends it with 0
    } cases[] = {
        {{"/c"}, "'/c" + refused},
        {{"/c:123"}, "'/c:123" + refused},
        {{"xyz"}, "'xyz" + refused},
        {{"-delay", "20000"}, "unknown option '-delay'"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"/s", "-c"}, "unknown option '-c'"},
        {{"-fps"}, ""},
        {{"/s", "--fps"}, ""},
        {{"--intro=none", "-s", "-fps"}, ""},
    };
    Window window = makeWindow(at);
    for (const Case& c : cases) {
        std::string what = ::testing::PrintToString(c.words);
        XClearWindow(server_.connection(), window);
        XSync(server_.connection(), False);
        auto saver = startSaver(c.words, hex(window));
        if (c.error.empty()) {
            auto end = std::chrono::steady_clock::now() + 5s;
            while (differences(server_.screenshot(), {0, 0}, untouched) == 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(50ms);
            EXPECT_NE(differences(server_.screenshot(), {0, 0}, untouched), 0) << what << ": nothing is drawn";
            EXPECT_TRUE(saver->running()) << what << ": " << saver->errors();
            saver->signal(SIGTERM);
            expectCleanEnd(*saver, what);
            continue;
        }
        EXPECT_EQ(saver->wait(5s), std::optional<int>(2)) << what;
        EXPECT_EQ(saver->errors(), "zarn4olv: " + c.error + " (zarn4olv --help lists the options)\n") << what;
        EXPECT_EQ(saver->output(), "") << what;
        EXPECT_EQ(differences(server_.screenshot(), {0, 0}, untouched), 0) << what << ": it drew";
        EXPECT_EQ(server_.mappedWindows(), std::vector<Window>{window}) << what << ": it made a window of its own";
    }
}

// White figures on a black box in the lower-left corner of `area`; the rest
// of the area as `expected` shows it.
void expectFiguresInTheCorner(const Picture& shot, const Rect& area, const Picture& expected, const std::string& what) {
    const Rect corner{area.left, area.top + area.height() * 3 / 4, area.left + area.width() * 9 / 20, area.bottom};
    int white = 0, black = 0, outside = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            uint32_t seen = shot.at(x, y);
            if (!corner.contains({x, y})) {
                outside += seen != expected.at(x - area.left, y - area.top);
            } else if (seen != expected.at(x - area.left, y - area.top)) {
                white += seen == 0xFFFFFF;
                black += seen == 0;
            }
        }
    }
    EXPECT_EQ(outside, 0) << what << ": pixels outside the lower-left corner changed";
    EXPECT_GT(white, 20) << what << ": no white text in the lower-left corner";
    EXPECT_GT(black, white) << what << ": no black box under the text";
}

TEST_F(HackModeTest, TheFrameRateStandsInTheLowerLeftCornerOfTheWindow) {
    const Rect at{0, 0, 640, 480};
    Window window = makeWindow(at);
    for (const char* fps : {"-fps", "--fps"}) {
        XClearWindow(server_.connection(), window);
        auto saver = startSaver({kStill, fps}, hex(window));
        Picture expected = builtinShownIn({at.width(), at.height()}, {at.width(), at.height()});
        // The rest of the window is the desktop; the corner differs once the box is shown.
        auto end = std::chrono::steady_clock::now() + 5s;
        Picture shot = server_.screenshot();
        while (shot.at(2, at.bottom - 2) != 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(50ms);
            shot = server_.screenshot();
        }
        expectFiguresInTheCorner(shot, at, expected, fps);
        saver->signal(SIGTERM);
        expectCleanEnd(*saver, fps);
    }
}

TEST_F(HackModeTest, ALostServerIsAFailureThatItSaysSo) {
    const Rect at{0, 0, 200, 100};
    const Picture untouched{at.width(), at.height(),
                            std::vector<uint32_t>(size_t(at.width() * at.height()), kWindowBackground)};
    Window window = makeWindow(at);
    auto saver = startSaver({"--window-id=" + hex(window)});
    // The server goes only once the saver has drawn: a slow start must not lose it first.
    auto end = std::chrono::steady_clock::now() + 10s;
    while (differences(server_.screenshot(), {0, 0}, untouched) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(50ms);
    // The test's window outlives its connection, so the saver sees the server
    // go, not the window.
    XSetCloseDownMode(server_.connection(), RetainPermanent);
    server_.disconnect();
    kill(server_.pid(), SIGKILL);
    EXPECT_EQ(saver->wait(5s), std::optional<int>(1));
    EXPECT_NE(saver->errors().find("the connection to the display was lost"), std::string::npos) << saver->errors();
}

// The daemon's lines begin with the name of one of its programs; anything
// else came from the hack.
std::string linesOfTheHack(const std::string& log) {
    size_t start = log.find('\n', log.find("forked \"zarn4olv"));
    std::istringstream lines(start == std::string::npos ? "" : log.substr(start + 1));
    std::string foreign;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.rfind("xscreensaver", 0) != 0) foreign += line + "\n";
    }
    return foreign;
}

// The screen while the daemon shows the saver, and how the hack ended.
struct DaemonRun {
    Picture shot;
    std::optional<int> status;
    std::string log;
};

DaemonRun runUnderTheDaemon(const XServer& server, const DaemonSettings& settings) {
    DaemonRun run;
    ScreenSaverDaemon daemon(server, settings);
    if (!daemon.command("-activate")) {
        run.log = daemon.log();
        return run;
    }
    std::optional<pid_t> hack = daemon.hackStarted(10s);
    if (hack) {
        std::this_thread::sleep_for(1500ms);
        run.shot = server.screenshot();
        if (daemon.command("-deactivate")) run.status = daemon.hackEnded(*hack, 5s);
    }
    run.log = daemon.log();
    return run;
}

// The desktop as the daemon saw it, on a program screen of this size that
// takes each pixel from the first display pixel that shows it, as the display shows that screen.
Picture stripesShownIn(Size server, Size program) {
    shared::ScreenScaling fullScreen(program, server);
    return shownIn(
        server,
        [&](int x, int y) {
            Point at = fullScreen.toDisplay(Point{x, y});
            return stripes(at.x, at.y);
        },
        program);
}

TEST_F(HackModeTest, TheDaemonRunsItOnItsWindowOverTheDesktopItOffersAndEndsIt) {
    if (!ScreenSaverDaemon::installed()) GTEST_SKIP() << "XScreenSaver is not installed";
    server_.paintRoot(stripes);
    struct Case {
        bool grabDesktopImages;
        Picture expected;
        bool fps;  // the settings program's "Show frame rate" ticked
    } cases[] = {
        {false, builtinShownIn(kServer, kServer), false},
        {true, stripesShownIn(kServer, kServer), false},
        {false, builtinShownIn(kServer, kServer), true},
    };
    for (const Case& c : cases) {
        std::string what = c.grabDesktopImages ? "with desktop grabbing" : "without desktop grabbing";
        if (c.fps) what += ", with the frame rate";
        // No intro: the polygons draw over the desktop at once and cover little of it.
        DaemonRun run = runUnderTheDaemon(server_, {c.fps ? "zarn4olv --root --fps" : "zarn4olv --root",
                                                    c.grabDesktopImages, "[Screen Saver.Velquin]\r\nintroType=-3\r\n"});
        ASSERT_EQ(run.shot.width, kServer.width) << what << ": the daemon showed no hack; it said:\n" << run.log;
        const Picture& shot = run.shot;
        const Rect corner{0, kServer.height * 3 / 4, kServer.width * 9 / 20, kServer.height};
        Picture expected = c.expected;
        if (c.fps) {
            // The figures' corner is judged below, not as the saver's picture.
            for (int y = corner.top; y < corner.bottom; ++y)
                for (int x = corner.left; x < corner.right; ++x)
                    expected.pixels[size_t(y * kServer.width + x)] = shot.at(x, y);
        }
        int wrong = differences(shot, {0, 0}, expected);
        EXPECT_LT(wrong, kServer.width * kServer.height / 20) << what << ": the screen is not the saver's";
        EXPECT_GT(wrong, 0) << what << ": the polygons do not move";
        int white = 0;
        for (int y = corner.top; y < corner.bottom; ++y)
            for (int x = corner.left; x < corner.right; ++x)
                white += shot.at(x, y) == 0xFFFFFF && c.expected.at(x, y) != 0xFFFFFF;
        EXPECT_EQ(white > 20, c.fps) << what << ": " << white << " new white pixels in the lower-left corner";
        EXPECT_EQ(run.status, std::optional<int>(0)) << what << "; the daemon said:\n" << run.log;
        EXPECT_EQ(linesOfTheHack(run.log), "") << what;
    }
}

TEST(HackModeWideTest, OnAWideMonitorTheDaemonsDesktopFillsTheWindowUnsqueezed) {
    if (!ScreenSaverDaemon::installed()) GTEST_SKIP() << "XScreenSaver is not installed";
    constexpr Size kWide{1920, 1080};
    XServer server(kWide);
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    server.paintRoot(stripes);
    struct Case {
        const char* programs;
        Size program;  // the desktop keeps its proportions on it: cut, centred, never squeezed
    } cases[] = {
        {"zarn4olv --root", {960, 540}},
        {"zarn4olv --root --screen=640x480", {640, 480}},
    };
    for (const Case& c : cases) {
        DaemonRun run = runUnderTheDaemon(server, {c.programs, true, "[Screen Saver.Velquin]\r\nintroType=-3\r\n"});
        ASSERT_EQ(run.shot.width, kWide.width) << c.programs << ": the daemon showed no hack; it said:\n" << run.log;
        int wrong = differences(run.shot, {0, 0}, stripesShownIn(kWide, c.program));
        EXPECT_LT(wrong, kWide.width * kWide.height / 20) << c.programs << ": the desktop is not shown as it was";
        EXPECT_EQ(run.status, std::optional<int>(0)) << c.programs << "; the daemon said:\n" << run.log;
    }
}

}  // namespace
}  // namespace velquin::testing
