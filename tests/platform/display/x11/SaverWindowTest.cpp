// The real executable with "/s" on a private X server, touched with xdotool
// and read back with xwd, as a user and a screenshot tool would.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "support/x11/XServer.h"
#include "support/TestPlatform.h"

namespace velquin::testing {
namespace {

using namespace std::chrono_literals;

uint32_t stripes(int x, int y) { return ((x / 16 + y / 16) % 2) ? 0x3060C0 : 0xE0A020; }

class SaverWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.started()) << "Xvfb did not start";
        server_.paintRoot(stripes);
    }

    // Starts the saver (or the program with another command line) and waits until its window is on screen.
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& options = {}, const std::string& mode = "/s") {
        std::vector<std::string> command{VELQUIN_EXECUTABLE};
        command.insert(command.end(), options.begin(), options.end());
        command.push_back(mode);
        auto saver = std::make_unique<ChildProcess>(
            command,
            std::vector<std::string>{server_.environment(), "VELQUIN_SETTINGS_DIR=" + settings_.path().string(),
                                     // its own previous-instance lock, beside savers of other tests
                                     "XDG_RUNTIME_DIR=" + runtime_.path().string()});
        auto end = std::chrono::steady_clock::now() + 10s;
        while (server_.mappedWindows().empty() && saver->running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
        EXPECT_FALSE(server_.mappedWindows().empty()) << "no window came up; stderr: " << saver->errors();
        // Let the saver take the first pointer position before anything moves.
        std::this_thread::sleep_for(300ms);
        return saver;
    }

    // How many pixels of the screen differ from the desktop picture.
    int changedPixels() const {
        Picture shot = server_.screenshot();
        int changed = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) changed += shot.at(x, y) != stripes(x, y);
        return changed;
    }

    explicit SaverWindowTest(Size screen = {1024, 768}) : server_(screen) {}

    XServer server_;
    TemporaryFolder settings_;
    TemporaryFolder runtime_;
};

TEST_F(SaverWindowTest, TheFrameRateStandsInTheLowerLeftCornerOverTheDesktop) {
    // At the display's own size the window shows the program's screen unscaled.
    auto still = start({"--fault=SetTimer", "--fps"});
    Picture shot = server_.screenshot();
    auto end = std::chrono::steady_clock::now() + 5s;
    while (shot.at(2, shot.height - 2) != 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(50ms);
        shot = server_.screenshot();
    }
    const Rect corner{0, shot.height - 100, 320, shot.height};
    int outside = 0, white = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (!corner.contains({x, y}))
                outside += shot.at(x, y) != stripes(x, y);
            else
                white += shot.at(x, y) == 0xFFFFFF;
        }
    }
    EXPECT_EQ(outside, 0) << "the figures reach beyond the lower-left corner";
    EXPECT_GT(white, 50) << "no white figures in the lower-left corner";
    still->signal(SIGTERM);
    EXPECT_EQ(still->wait(5s), 0);
}

TEST_F(SaverWindowTest, TheWindowShowsTheCapturedDesktopAndThenDrawsOnIt) {
    // Without its timer the saver shows only the desktop image it started on.
    auto still = start({"--fault=SetTimer"});
    // The root window changes underneath: what shows is the capture, not the root.
    server_.paintRoot([](int, int) { return 0x102030u; });
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(changedPixels(), 0) << "the screen is not the desktop it started on";
    still->signal(SIGTERM);
    EXPECT_EQ(still->wait(5s), 0);

    server_.paintRoot(stripes);
    auto saver = start();
    std::this_thread::sleep_for(1s);
    EXPECT_GT(changedPixels(), 1000) << "after a second the saver has drawn nothing";
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->wait(5s), 0);
}

TEST_F(SaverWindowTest, APointerMoveOfMoreThanThreeProgramPixelsOrAKeyEndsIt) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> input;
        bool wakes;
    } cases[] = {
        {{}, {"mousemove_relative", "--", "10", "0"}, true},
        {{}, {"key", "x"}, true},
        {{}, {"click", "1"}, true},
        {{}, {"mousemove_relative", "--", "2", "0"}, false},
        // 1.6 display pixels to each program pixel: 5 of them are 3 program pixels, 10 are 6.
        {{"--screen=640x480"}, {"mousemove_relative", "--", "5", "0"}, false},
        {{"--screen=640x480"}, {"mousemove_relative", "--", "10", "0"}, true},
    };
    for (const Case& c : cases) {
        std::string what = (c.options.empty() ? "" : c.options[0] + " ") + c.input[0] + " " + c.input.back();
        auto saver = start(c.options);
        server_.xdotool(c.input);
        std::optional<int> status = saver->wait(1s);
        if (c.wakes) {
            EXPECT_EQ(status, std::optional<int>(0))
                << what << " did not end the saver within a second; stderr: " << saver->errors();
        } else {
            EXPECT_FALSE(status) << what << " ended the saver";
            saver->signal(SIGTERM);
            EXPECT_EQ(saver->wait(5s), 0) << what;
        }
        EXPECT_TRUE(server_.mappedWindows().empty()) << what << ": a window was left behind";
    }
}

// The processes whose parent is `parent`.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(") ") == std::string::npos) continue;
        std::istringstream fields(line.substr(line.rfind(") ") + 2));
        std::string state;
        pid_t parentOfEntry = 0;
        fields >> state >> parentOfEntry;
        if (parentOfEntry == parent) children.push_back(pid_t(std::stoi(entry.path().filename().string())));
    }
    return children;
}

TEST_F(SaverWindowTest, SigtermEndsItCleanlyWithTheInputGivenBack) {
    Point before = server_.pointer();
    auto saver = start();
    std::vector<pid_t> children = childrenOf(saver->pid());
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->wait(2s), 0) << saver->errors();
    for (pid_t child : children) EXPECT_NE(kill(child, 0), 0) << "process " << child << " is still running";
    EXPECT_TRUE(server_.mappedWindows().empty());
    ::Display* x = server_.connection();
    EXPECT_EQ(XGrabKeyboard(x, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess)
        << "the keyboard is still grabbed";
    XUngrabKeyboard(x, CurrentTime);
    EXPECT_EQ(server_.pointer(), before) << "the pointer is not back where it was";
}

// The window is plain Xlib: no library of a toolkit, and with it none of
// the sound, D-Bus and session libraries such a toolkit brings.
TEST(SaverExecutable, LinksNoToolkitLibrary) {
    int status = -1;
    const std::string libraries = ChildProcess::run({"ldd", VELQUIN_EXECUTABLE}, {}, &status);
    ASSERT_EQ(status, 0) << libraries;
    EXPECT_NE(libraries.find("libX11.so"), std::string::npos) << libraries;
    for (const char* library : {"libSDL2", "libdbus-1", "libasound", "libpulse", "libsystemd"})
        EXPECT_EQ(libraries.find(library), std::string::npos) << library << " in\n" << libraries;
}

TEST_F(SaverWindowTest, ItHoldsTheKeyboardAndThePointerWhenAnotherWindowTakesTheFocus) {
    ::Display* x = server_.connection();
    auto grabbable = [x] {
        Window root = DefaultRootWindow(x);
        bool keyboard = XGrabKeyboard(x, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        bool pointer = XGrabPointer(x, root, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
                       GrabSuccess;
        XUngrabKeyboard(x, CurrentTime);
        XUngrabPointer(x, CurrentTime);
        XSync(x, False);
        return keyboard || pointer;
    };
    auto saver = start();
    EXPECT_FALSE(grabbable()) << "the input is not held once the window shows";
    Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(x, other);
    XSetInputFocus(x, other, RevertToParent, CurrentTime);
    XSync(x, False);
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(grabbable()) << "the input was let go with the focus";
    EXPECT_TRUE(saver->running());
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->wait(5s), 0);
}

TEST_F(SaverWindowTest, ALostDisplayEndsItWithStatusOneAndAMessage) {
    auto saver = start();
    server_.disconnect();
    kill(server_.pid(), SIGKILL);
    EXPECT_EQ(saver->wait(5s), 1);
    EXPECT_FALSE(saver->errors().empty());
}

// An X server resets when its last client leaves. Where the saver is the
// only client (an Xvfb of its own for a recording), the connection that
// finds out whether the server answers must not be that last client: the
// display connecting right after would find the server resetting.
TEST_F(SaverWindowTest, ItStartsOnAServerThatHasNoOtherClient) {
    server_.disconnect();
    for (int run = 0; run < 8; ++run) {
        ChildProcess saver({VELQUIN_EXECUTABLE, "/s"},
                           {server_.environment(), "VELQUIN_SETTINGS_DIR=" + settings_.path().string(),
                            "XDG_RUNTIME_DIR=" + runtime_.path().string()});
        // Each run leaves the server without a client, and it resets. A
        // second is time enough to open the display, even on a busy machine.
        ASSERT_EQ(saver.wait(1s), std::nullopt) << "run " << run << " ended: " << saver.errors();
        saver.signal(SIGTERM);
        ASSERT_EQ(saver.wait(5s), 0) << "run " << run << ": " << saver.errors();
    }
}

// The figures' box stays whole while the polygon's lines cross it: a frame
// whose lines the window display sends as lines, from their records, sends
// the box's pixels after them. A small screen, so that lines cross the box often.
class FrameRateBoxTest : public SaverWindowTest {
protected:
    FrameRateBoxTest() : SaverWindowTest({320, 240}) {}
};

bool grey(uint32_t pixel) {
    return (pixel >> 16 & 0xFF) == (pixel >> 8 & 0xFF) && (pixel >> 8 & 0xFF) == (pixel & 0xFF);
}

TEST_F(FrameRateBoxTest, TheFiguresStayWholeWhileLinesCrossThem) {
    // Where the box stands: what differs from the desktop while nothing moves.
    auto still = start({"--fault=SetTimer", "--fps"});
    Rect box;
    Picture shot = server_.screenshot();
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) != stripes(x, y)) box = unite(box, {x, y, x + 1, y + 1});
    still->signal(SIGTERM);
    ASSERT_EQ(still->wait(5s), 0);
    ASSERT_FALSE(box.empty());
    ASSERT_EQ(box.left, 0);
    ASSERT_EQ(box.bottom, 240);
    // That box holds "FPS: (accumulating...)"; once the figures come it is as
    // wide as "Load: 100.0%", more than half of it: the left half is box all along.
    box.right = box.width() / 2;

    std::ofstream(settings_.path() / "control.ini") << "[Screen Saver.Velquin]\r\nintroType=-2\r\n";
    auto moving = start({"--fps", "--clock=3900000000"});
    int crossings = 0;
    auto end = std::chrono::steady_clock::now() + 6s;
    while (std::chrono::steady_clock::now() < end) {
        shot = server_.screenshot();
        // A coloured pixel on the row above the box: a line reaches it there.
        bool touched = false;
        for (int x = box.left; x < box.right; ++x) touched |= !grey(shot.at(x, box.top - 1));
        crossings += touched;
        // A line's pixel may show for the moment between a frame's lines and
        // the box sent after them; one that is still there, in its colour,
        // after the next frame stays until the line is erased.
        std::optional<Point> coloured;
        for (int y = box.top; y < box.bottom && !coloured; ++y)
            for (int x = box.left; x < box.right && !coloured; ++x)
                if (!grey(shot.at(x, y))) coloured = Point{x, y};
        if (coloured) {
            std::this_thread::sleep_for(150ms);
            const uint32_t now = server_.screenshot().at(coloured->x, coloured->y);
            ASSERT_NE(now, shot.at(coloured->x, coloured->y))
                << "a line shows over the figures at (" << coloured->x << ", " << coloured->y << ")";
        }
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_GT(crossings, 0) << "no line came near the box: the check above proves nothing";
    moving->signal(SIGTERM);
    EXPECT_EQ(moving->wait(5s), 0);
}

// A signal taken while the server stalls, and the server gone before the
// window is closed: the run ends instead of waiting for ever on what a dead
// connection cannot bring.
TEST_F(SaverWindowTest, AServerThatDiesWhileTheWindowClosesStillLetsTheRunEnd) {
    auto saver = start();
    server_.disconnect();
    kill(server_.pid(), SIGSTOP);
    saver->signal(SIGTERM);
    std::this_thread::sleep_for(300ms);
    kill(server_.pid(), SIGKILL);
    std::optional<int> status = saver->wait(5s);
    EXPECT_TRUE(status == 0 || status == 1) << "the run did not end after its server went";
}

// The server killed from inside the program, as the window is mapped (over
// everything with XMapRaised, an ordinary one with XMapWindow) or as it is
// destroyed at the end (after SIGTERM): the run ends, with 1 where the
// server went before the run was over.
TEST_F(SaverWindowTest, AServerThatDiesAsTheWindowShowsOrClosesLetsTheRunEnd) {
    struct Case {
        const char* at;
        const char* mode;
        bool atTheEnd;
    } cases[] = {
        {"XMapRaised", "/s", false},
        {"XMapWindow", "/c", false},
        {"XDestroyWindow", "/s", true},
        {"XDestroyWindow", "/c", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.at) + " " + c.mode);
        XServer server({640, 480});
        ASSERT_TRUE(server.started());
        ChildProcess program({VELQUIN_EXECUTABLE, c.mode},
                             {server.environment(), "VELQUIN_SETTINGS_DIR=" + settings_.path().string(),
                              "XDG_RUNTIME_DIR=" + runtime_.path().string(), "LD_PRELOAD=" VELQUIN_SERVER_DEATH_AT_SHOW,
                              "VELQUIN_KILL_SERVER_AT=" + std::string(c.at),
                              "VELQUIN_KILL_SERVER=" + std::to_string(server.pid()),
                              // a sanitized build's runtime would want to come first
                              "ASAN_OPTIONS=verify_asan_link_order=0"});
        if (c.atTheEnd) {
            auto end = std::chrono::steady_clock::now() + 10s;
            while (server.mappedWindows().empty() && program.running() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(10ms);
            ASSERT_FALSE(server.mappedWindows().empty()) << program.errors();
            server.disconnect();
            program.signal(SIGTERM);
            std::optional<int> status = program.wait(10s);
            EXPECT_TRUE(status == 0 || status == 1) << "the run did not end; stderr: " << program.errors();
        } else {
            server.disconnect();
            EXPECT_EQ(program.wait(10s), std::optional<int>(1)) << program.errors();
        }
        if (program.running()) program.signal(SIGKILL);
    }
}

TEST_F(SaverWindowTest, AnotherClientDestroyingTheWindowEndsItWithStatusOneAndAMessageOfItsOwn) {
    for (const char* mode : {"/s", "/c"}) {
        SCOPED_TRACE(mode);
        auto program = start({}, mode);
        ASSERT_FALSE(server_.mappedWindows().empty());
        // Drawing goes on meanwhile, so that requests for the window are on their way when it goes.
        char id[24];
        std::snprintf(id, sizeof id, "%lu", server_.mappedWindows().back());
        server_.xdotool({"windowclose", id});
        EXPECT_EQ(program->wait(5s), std::optional<int>(1));
        // Only the first line: a sanitized build adds its report after it.
        const std::string& errors = program->errors();
        EXPECT_EQ(errors.substr(0, errors.find('\n') + 1),
                  "zarn4olv: another program destroyed the window; the run cannot go on\n");
        EXPECT_EQ(errors.find("X Error"), std::string::npos) << errors;
        EXPECT_TRUE(server_.mappedWindows().empty());
        if (program->running()) program->signal(SIGKILL);
    }
}

// Gives the X screen this size, with its one monitor showing a mode of that
// size, as xrandr does. Xvfb takes no screen larger than it started with; a
// mode made here lasts as long as the connection.
void setScreenSize(::Display* x, Size size) {
    Window root = DefaultRootWindow(x);
    XRRScreenResources* resources = XRRGetScreenResources(x, root);
    RRMode mode = 0;
    for (int i = 0; i < resources->nmode; ++i)
        if (int(resources->modes[i].width) == size.width && int(resources->modes[i].height) == size.height)
            mode = resources->modes[i].id;
    if (!mode) {
        std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        XRRModeInfo info{};
        info.width = unsigned(size.width);
        info.height = unsigned(size.height);
        info.hTotal = info.width;
        info.vTotal = info.height;
        info.dotClock = uint64_t(size.width) * uint64_t(size.height) * 60;
        info.name = name.data();
        info.nameLength = unsigned(name.size());
        mode = XRRCreateMode(x, root, &info);
        XRRAddOutputMode(x, resources->outputs[0], mode);
        XRRFreeScreenResources(resources);
        resources = XRRGetScreenResources(x, root);
    }
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(x, resources, resources->crtcs[0]);
    bool grows = size.width > int(crtc->width) || size.height > int(crtc->height);
    // 96 dots per inch, so that the program's screen is the screen's own size.
    int widthMm = size.width * 254 / 960, heightMm = size.height * 254 / 960;
    RROutput output = resources->outputs[0];
    XGrabServer(x);
    if (grows) XRRSetScreenSize(x, root, size.width, size.height, widthMm, heightMm);
    XRRSetCrtcConfig(x, resources, resources->crtcs[0], crtc->timestamp, 0, 0, mode, RR_Rotate_0, &output, 1);
    if (!grows) XRRSetScreenSize(x, root, size.width, size.height, widthMm, heightMm);
    XUngrabServer(x);
    XSync(x, False);
    XRRFreeCrtcInfo(crtc);
    XRRFreeScreenResources(resources);
}

Size windowSize(::Display* x, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, window, &attributes);
    return {attributes.width, attributes.height};
}

class ScreenResizeTest : public SaverWindowTest {
protected:
    ScreenResizeTest() : SaverWindowTest(kLargest) {}
    void SetUp() override {
        SaverWindowTest::SetUp();
        // Black at once: no part of the desktop stays in the saver's picture.
        std::ofstream(settings_.path() / "control.ini") << "[Screen Saver.Velquin]\r\nintroType=-2\r\n";
    }
    // Waits until the saver's window has this size.
    bool waitForWindow(Window window, Size size) {
        auto end = std::chrono::steady_clock::now() + 10s;
        while (windowSize(server_.connection(), window) != size && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(20ms);
        return windowSize(server_.connection(), window) == size;
    }
    // The pixels outside `old` that show the desktop.
    int desktopOutside(Size old) const {
        Picture shot = server_.screenshot();
        int showing = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                showing += (x >= old.width || y >= old.height) && shot.at(x, y) == stripes(x, y);
        return showing;
    }
    // Starts the saver on the small screen, grows the screen, and checks that
    // the window grew and covers all of it.
    std::unique_ptr<ChildProcess> startAndGrow(const std::vector<std::string>& options) {
        ::Display* x = server_.connection();
        setScreenSize(x, kSmall);
        auto saver = start(options);
        Window window = server_.mappedWindows().back();
        EXPECT_EQ(windowSize(x, window), kSmall);
        setScreenSize(x, kLargest);
        EXPECT_TRUE(waitForWindow(window, kLargest)) << "the window did not grow with the screen";
        auto end = std::chrono::steady_clock::now() + 10s;
        while (desktopOutside(kSmall) != 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
        EXPECT_EQ(desktopOutside(kSmall), 0) << "the desktop shows where the screen grew";
        return saver;
    }
    static constexpr Size kLargest{1920, 1080};
    static constexpr Size kSmall{1024, 768};
};

TEST_F(ScreenResizeTest, TheWindowAndTheConfinementFollowTheScreensSize) {
    ::Display* x = server_.connection();
    auto grown = startAndGrow({});
    // The pointer reaches the new corner (and wakes the saver).
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, kLargest.width - 1, kLargest.height - 1);
    XSync(x, False);
    EXPECT_EQ(server_.pointer(), (Point{kLargest.width - 1, kLargest.height - 1})) << "the pointer is held inside";
    EXPECT_EQ(grown->wait(5s), std::optional<int>(0)) << grown->errors();

    auto shrunk = start();
    Window window = server_.mappedWindows().back();
    EXPECT_EQ(windowSize(x, window), kLargest);
    setScreenSize(x, kSmall);
    EXPECT_TRUE(waitForWindow(window, kSmall)) << "the window stayed larger than the screen";
    shrunk->signal(SIGTERM);
    EXPECT_EQ(shrunk->wait(5s), std::optional<int>(0)) << shrunk->errors();
    EXPECT_EQ(shrunk->errors().find("zarn4olv"), std::string::npos) << shrunk->errors();
}

// With one monitor chosen the window covers that monitor, also after its mode changed.
TEST_F(ScreenResizeTest, TheWindowOnAChosenMonitorFollowsItsNewMode) {
    auto saver = startAndGrow({"--display=0"});
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->wait(5s), std::optional<int>(0)) << saver->errors();
    EXPECT_EQ(saver->errors().find("zarn4olv"), std::string::npos) << saver->errors();
}

}  // namespace
}  // namespace velquin::testing
