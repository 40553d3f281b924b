// The window back end on a private X server, driven and read back through X
// the way a user and a screenshot tool see it.
// GoogleTest comes before X11, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

#include "support/x11/XServer.h"
#include "display/RealScreens.h"
#include "display/x11/OwnWindowDisplay.h"
#include "gdi/LineRasterizer.h"
#include "gdi/Surface.h"

namespace velquin::testing {
namespace {

using Kind = InputEvent::Kind;

// At (64, 0) red is 37, green is 448 & 0xFF = 192 and blue is 0x40, which makes 0x25C040. Blue is
// not masked: it stays within its byte for rows below 1536, and on 768 rows it runs from 0x40 to
// 0x98.
uint32_t checkerboard(int x, int y) {
    // A different colour in every 64-pixel block, so that a misplaced copy shows.
    return uint32_t(((x / 64) * 37 + (y / 64) * 91) & 0xFF) << 16 | uint32_t((x * 7 + y * 3) & 0xFF) << 8 |
           uint32_t(0x40 + (y / 64) * 8);
}

// Keys and characters are in hexadecimal without a prefix, positions and buttons in decimal. The
// stream is new for each event, so std::hex does not carry over to the next one. The character is
// cast to int to print its code and not the letter.
std::string describe(const InputEvent& e) {
    std::ostringstream out;
    switch (e.kind) {
        case Kind::PointerMove: out << "move " << e.x << "," << e.y; break;
        case Kind::ButtonDown: out << "down " << int(e.button) << " " << e.x << "," << e.y; break;
        case Kind::ButtonUp: out << "up " << int(e.button) << " " << e.x << "," << e.y; break;
        case Kind::KeyDown: out << "keydown " << std::hex << e.virtualKey; break;
        case Kind::KeyUp: out << "keyup " << std::hex << e.virtualKey; break;
        case Kind::Character: out << "char " << std::hex << int(e.character); break;
        case Kind::Shutdown: out << "shutdown"; break;
        case Kind::CloseRequested: out << "close"; break;
        case Kind::DisplayLost: out << "lost"; break;
        case Kind::WindowLost: out << "window lost"; break;
        case Kind::NothingLeft: out << "nothing"; break;
        case Kind::Exposed: out << "exposed"; break;
    }
    return out.str();
}

WindowDisplayOptions scaledTo(Size program) {
    WindowDisplayOptions options;
    options.programScreen = program;
    return options;
}

WindowDisplayOptions monitor(int index) {
    WindowDisplayOptions options;
    options.monitor = index;
    return options;
}

// Each test gets a new fixture and with it an X server of its own, so windows, pointer and key
// mapping start afresh.
class WindowDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.started()) << "Xvfb did not start";
        // The options name no server, so the display finds this one through DISPLAY. It must be
        // set before open.
        setenv("DISPLAY", server_.name().c_str(), 1);
    }

    // The cast gives the tests what only the window back end has, such as scaling() and
    // screenMemory(). A failed open is recorded with its error text and yields a null pointer.
    std::unique_ptr<x11::OwnWindowDisplay> open(WindowDisplayOptions options = {}) {
        std::string error;
        std::unique_ptr<Display> display = openWindowDisplay(options, error);
        EXPECT_TRUE(display) << error;
        return std::unique_ptr<x11::OwnWindowDisplay>(static_cast<x11::OwnWindowDisplay*>(display.release()));
    }

    // What arrives within `ms` milliseconds, as text, one event a line.
    static std::string collect(Display& display, int ms = 300) {
        std::string events;
        // The end is fixed once, so a stream of events cannot prolong the wait. The loop stops
        // only when a wait comes back empty, so even an expected "" takes the full time.
        uint64_t end = display.now() + uint64_t(ms);
        while (auto event = display.waitForInput(end)) events += describe(*event) + "\n";
        return events;
    }

    // Says where the first display pixel differs from the expected one.
    template <typename Expected>
    static void expectScreen(const Picture& shot, Rect area, Expected expected) {
        // The assertions end only this helper, at the first wrong pixel, instead of reporting up
        // to 786432 of them; the calling test goes on. Right and bottom of the area are exclusive.
        ASSERT_GT(shot.width, 0) << "no screenshot";
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                ASSERT_EQ(shot.at(x, y), expected(x, y)) << "first wrong pixel at " << x << "," << y;
            }
        }
    }

    XServer server_;
};

TEST_F(WindowDisplayTest, TheWindowCoversTheScreenAboveEveryWindowWithoutAWindowManager) {
    auto display = open();
    EXPECT_EQ(display->screenSize(), (Size{1024, 768}));
    // Opening creates no visible window. Tests that need the bare desktop, like those of the
    // capture, rely on this.
    EXPECT_TRUE(server_.mappedWindows().empty()) << "the window waits for the first picture";
    gdi::Surface screen(1024, 768);
    display->present(screen);
    std::vector<Window> mapped = server_.mappedWindows();
    ASSERT_EQ(mapped.size(), 1u);
    Window ours = mapped[0];
    XWindowAttributes attributes;
    XGetWindowAttributes(server_.connection(), ours, &attributes);
    EXPECT_TRUE(attributes.override_redirect) << "no window manager may move or decorate it";
    EXPECT_EQ((Rect{attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height}),
              (Rect{0, 0, 1024, 768}));

    // Another program's window that comes up later goes back below.
    Window other = XCreateSimpleWindow(server_.connection(), DefaultRootWindow(server_.connection()), 10, 10, 100, 100,
                                       0, 0, 0xFFFFFF);
    XMapRaised(server_.connection(), other);
    // The server has handled the map request once this returns, so the display's notice of it is
    // already on its way.
    XSync(server_.connection(), False);
    // The raise follows the other window's notice; on a busy machine that takes a while.
    for (int wait = 0; wait < 30; ++wait) {
        collect(*display, 100);
        mapped = server_.mappedWindows();
        if (mapped.size() == 2u && mapped.back() == ours) break;
    }
    ASSERT_EQ(mapped.size(), 2u);
    EXPECT_EQ(mapped.back(), ours) << "the other window stayed on top";

    display.reset();
    EXPECT_EQ(server_.mappedWindows(), std::vector<Window>{other}) << "the window is gone at the end";
}

TEST_F(WindowDisplayTest, PresentUploadsOnlyTheChangedAreaScaledWithBlackBars) {
    // 64 x 32 on 1024 x 768: each program pixel is 16 x 16, with 128 rows of bars above and below.
    auto display = open(scaledTo({64, 32}));
    EXPECT_EQ(display->screenSize(), (Size{64, 32}));
    gdi::Surface screen(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) screen.at(x, y) = checkerboard(x * 16, y * 16);
    display->present(screen);
    // Display pixel (48, 160) lies 32 rows below the upper bar and so shows program pixel (3, 2).
    // The lambda reads the surface as it is at the time of the call.
    auto shown = [&](int x, int y) -> uint32_t {
        if (y < 128 || y >= 640) return 0;
        return screen.at(x / 16, (y - 128) / 16);
    };
    expectScreen(server_.screenshot(), {0, 0, 1024, 768}, shown);

    // One pixel changes and says so; another, in another tile of the
    // screen's change record, changes behind the display's back.
    screen.at(3, 2) = 0xFF0000;
    // The rectangle excludes its right and bottom edges, so this names the single pixel (3, 2).
    screen.markChanged({3, 2, 4, 3});
    screen.at(50, 20) = 0x00FF00;
    display->present(screen);
    Picture after = server_.screenshot();
    // Program pixel (3, 2) fills columns 48 to 63 and rows 160 to 175, since 3 * 16 = 48 and 128 +
    // 2 * 16 = 160.
    expectScreen(after, {48, 160, 64, 176}, [](int, int) { return 0xFF0000u; });
    // Program pixel (50, 20) begins at display pixel (800, 448). It must still have its first
    // colour, which shows that present went by the change record and did not compare or resend the
    // picture.
    EXPECT_EQ(after.at(50 * 16, 128 + 20 * 16), checkerboard(50 * 16, 20 * 16))
        << "a pixel outside the changed area was uploaded";
}

// The program draws into the window display's own memory, scaled or not,
// and what the change record names is all that the window is sent.
TEST_F(WindowDisplayTest, AScreenInTheWindowsMemoryShowsWhatTheChangesName) {
    EXPECT_NE(open(scaledTo({64, 32}))->screenMemory(), nullptr) << "a scaled window keeps no picture of its own";
    auto display = open();
    ASSERT_NE(display->screenMemory(), nullptr);
    // The surface draws straight into the display's memory. It is declared after the display and
    // so is destroyed before it.
    gdi::Surface screen(1024, 768, display->screenMemory());
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) screen.at(x, y) = checkerboard(x, y);
    // Nothing above marks the fill as changed, yet the first picture must be complete.
    display->present(screen);
    expectScreen(server_.screenshot(), {0, 0, 1024, 768}, [&](int x, int y) { return screen.at(x, y); });

    struct Segment {
        Point from, to;
    };
    // The first line starts and ends outside the screen, the second runs from right to left, and
    // the third is almost flat, with a single step down.
    const Segment segments[] = {{{-30, 5}, {1100, 700}}, {{1000, 0}, {20, 767}}, {{5, 400}, {900, 401}}};
    for (const Segment& segment : segments) {
        const gdi::LineRasterizer line(segment.from, segment.to);
        line.draw(screen, line.stepsInside(screen.bounds()), 0xFF8000);
        // The record gets the same unclipped ends as the rasterizer, though only the steps inside
        // the screen were drawn. It has to cover every pixel of the line, or part of it would be
        // missing from the window.
        screen.markLine(segment.from, segment.to);
    }
    screen.at(600, 100) = 0x00FF00;  // behind the display's back: not sent
    display->present(screen);
    // None of the lines comes near (600, 100): the first is at about row 392 in that column, and
    // the second at about column 872 in that row. So only a present that sends too much can change
    // the pixel.
    expectScreen(server_.screenshot(), {0, 0, 1024, 768},
                 [&](int x, int y) { return x == 600 && y == 100 ? checkerboard(x, y) : screen.at(x, y); });
}

TEST_F(WindowDisplayTest, TheDesktopCaptureIsWhatTheScreenShowedScaledIntoTheProgramsScreen) {
    server_.paintRoot(checkerboard);
    // The picture comes in bands of rows: 70 x 50 ends with a band shorter
    // than the others, 700 x 500 is many bands of rows the server picked,
    // the last one short, and the whole desktop unscaled is many bands.
    for (const Size program : {Size{32, 24}, Size{70, 50}, Size{700, 500}, Size{1024, 768}}) {
        // Nothing is presented in this loop, so the window stays unmapped and the painted desktop
        // is in view. Each display is closed before the next size is opened.
        auto display = open(scaledTo(program));
        gdi::Surface screen(program.width, program.height);
        std::string reason;
        ASSERT_TRUE(display->captureDesktop(screen, reason)) << reason;
        for (int y = 0; y < program.height; ++y) {
            for (int x = 0; x < program.width; ++x) {
                // The expected colour is that of one display pixel, chosen by the display's own
                // scaling. A capture that blended neighbours or rounded differently would fail
                // here.
                const Point shown = display->scaling().toDisplay(Point{x, y});
                ASSERT_EQ(screen.at(x, y), checkerboard(shown.x, shown.y))
                    << program.width << "x" << program.height << ": first wrong pixel at " << x << "," << y;
            }
        }
    }

    auto unscaled = open();
    gdi::Surface whole(1024, 768);
    std::string reason;
    // The first present maps the window over the whole screen. From then on a capture would take
    // the window's own picture, so it has to be refused with a reason.
    unscaled->present(whole);
    EXPECT_FALSE(unscaled->captureDesktop(whole, reason)) << "the window itself covers the desktop now";
    EXPECT_FALSE(reason.empty());
}

// Unscaled, the window first shows the server's own copy of the desktop,
// and then only what the program drew after the capture.
TEST_F(WindowDisplayTest, AnUnscaledWindowShowsTheCapturedDesktopAndWhatWasDrawnSince) {
    server_.paintRoot(checkerboard);
    auto display = open();
    gdi::Surface screen(1024, 768, display->screenMemory());
    std::string reason;
    // The capture has to come before the first present, while the desktop is still visible.
    ASSERT_TRUE(display->captureDesktop(screen, reason)) << reason;
    const gdi::LineRasterizer line({-20, 700}, {1100, 30});
    line.draw(screen, line.stepsInside(screen.bounds()), 0xFF8000);
    screen.markLine({-20, 700}, {1100, 30});
    for (int y = 300; y < 340; ++y)
        for (int x = 500; x < 560; ++x) screen.at(x, y) = 0x0000FF;
    // The limits are the same as those of the loops above. These pixels were written directly, so
    // without this call the window would not be sent them.
    screen.markChanged({500, 300, 560, 340});
    // The desktop changes after the capture: the window shows it as it was then.
    server_.paintRoot([](int, int) { return 0u; });
    display->present(screen);
    expectScreen(server_.screenshot(), {0, 0, 1024, 768}, [&](int x, int y) {
        // Colour alone tells drawn pixels from the desktop: the pattern's blue lies between 0x40
        // and 0x98, while the line has blue 0 and the block 0xFF. The rest is compared with the
        // painted pattern and not with the surface, so an error common to surface and window would
        // still show.
        const uint32_t drawn = screen.at(x, y);
        return drawn == 0xFF8000u || drawn == 0x0000FFu ? drawn : checkerboard(x, y);
    });
}

TEST_F(WindowDisplayTest, PointerMovesAndButtonsArriveInProgramPixelsThroughTheScaling) {
    // Read before the display opens, because the first present moves the pointer.
    Point before = server_.pointer();
    auto display = open(scaledTo({640, 480}));  // 1.6 display pixels to each
    gdi::Surface screen(640, 480);
    display->present(screen);
    EXPECT_EQ(server_.pointer(), (Point{512, 384})) << "the pointer starts at the program's centre";
    // Drops whatever the window's appearance and the first pointer move brought, so that the next
    // events are those of xdotool alone.
    collect(*display, 100);

    // Display column 517 divided by 1.6 is 323.1, so the program sees 323. The next step leads to
    // 522 and 326.2, hence 326.
    server_.xdotool({"mousemove_relative", "--", "5", "0"});
    EXPECT_EQ(collect(*display), "move 323,240\n");
    server_.xdotool({"mousemove_relative", "--", "5", "0"});
    EXPECT_EQ(collect(*display), "move 326,240\n");
    // The lowest row, 767, divided by 1.6 is 479.4 and stays within the program's 480 rows. X's
    // button 3 arrives as button number 1.
    server_.xdotool({"mousemove", "0", "767"});
    server_.xdotool({"click", "3"});
    EXPECT_EQ(collect(*display), "move 0,479\ndown 1 0,479\nup 1 0,479\n");

    // Program pixel (100, 50) times 1.6 is display pixel (160, 80).
    display->movePointer(100, 50);
    EXPECT_EQ(server_.pointer(), (Point{160, 80}));
    EXPECT_EQ(collect(*display), "") << "the program already knows where it put the pointer";

    display.reset();
    EXPECT_EQ(server_.pointer(), before) << "the pointer goes back where the user left it";
}

TEST_F(WindowDisplayTest, KeysArriveAsVirtualKeysAndOnlyTextWithoutAKeyOfItsOwnAsCharacters) {
    // The key right of "L" prints an a-umlaut, as on a German keyboard.
    ::Display* x = server_.connection();
    KeySym umlaut[2] = {XStringToKeysym("adiaeresis"), XStringToKeysym("Adiaeresis")};
    // Replaces both symbols of one key, the plain and the shifted one. It is done and synchronised
    // before the display opens, so the display meets the new mapping from its start.
    XChangeKeyboardMapping(x, XKeysymToKeycode(x, XStringToKeysym("apostrophe")), 2, umlaut, 1);
    XSync(x, False);
    auto display = open();
    gdi::Surface screen(1024, 768);
    display->present(screen);
    collect(*display, 100);
    // The texts are those of describe, so the numbers are hexadecimal. A letter brings only its
    // key, whereas a comma, "!" from shift+1 and the a-umlaut (e4) also bring a character, between
    // key down and key up.
    struct Case {
        const char* keys;
        const char* events;
    } cases[] = {
        {"a", "keydown 41\nkeyup 41\n"},
        {"shift+a", "keydown 10\nkeydown 41\nkeyup 10\nkeyup 41\n"},  // xdotool lets go in this order
        {"alt+x", "keydown 12\nkeydown 58\nkeyup 12\nkeyup 58\n"},
        {"comma", "keydown bc\nchar 2c\nkeyup bc\n"},
        {"shift+1", "keydown 10\nkeydown 31\nchar 21\nkeyup 10\nkeyup 31\n"},
        {"F1", "keydown 70\nkeyup 70\n"},
        {"Return", "keydown d\nkeyup d\n"},
        {"adiaeresis", "keydown de\nchar e4\nkeyup de\n"},
        {"XF86AudioMute", "keydown ff\nkeyup ff\n"},
    };
    for (const Case& c : cases) {
        server_.xdotool({"key", c.keys});
        EXPECT_EQ(collect(*display), c.events) << c.keys;
    }
}

TEST_F(WindowDisplayTest, KeyboardAndPointerBelongToTheWindowUntilTheyAreLetGo) {
    auto display = open();
    ::Display* other = server_.connection();
    Window root = DefaultRootWindow(other);
    // Another client can grab the keyboard only while nobody else holds it, so a trial grab on the
    // test's connection gives the answer. A grab that succeeds is released at once and
    // synchronised, or it would itself stand in the display's way.
    auto keyboardFree = [&] {
        int result = XGrabKeyboard(other, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (result == GrabSuccess) XUngrabKeyboard(other, CurrentTime);
        XSync(other, False);
        return result == GrabSuccess;
    };
    // The pointer is tried separately, because X grants the two grabs independently of each other.
    auto pointerFree = [&] {
        int result = XGrabPointer(other, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                  CurrentTime);
        if (result == GrabSuccess) XUngrabPointer(other, CurrentTime);
        XSync(other, False);
        return result == GrabSuccess;
    };
    // Asked for before the window is on screen, the capture is only remembered; the first present
    // carries it out.
    display->captureInput(true);
    EXPECT_TRUE(keyboardFree()) << "grabbed before the window is on screen";
    gdi::Surface screen(1024, 768);
    display->present(screen);
    EXPECT_TRUE(display->holdsInput());
    EXPECT_FALSE(keyboardFree());
    EXPECT_FALSE(pointerFree());
    display->captureInput(false);
    EXPECT_TRUE(keyboardFree());
    EXPECT_TRUE(pointerFree());
    // With the window already shown, the grab takes effect without another present.
    display->captureInput(true);
    EXPECT_FALSE(keyboardFree());
    display.reset();
    EXPECT_TRUE(keyboardFree()) << "the grabs end with the window";
    EXPECT_TRUE(pointerFree());
}

TEST_F(WindowDisplayTest, WaitingSleepsUntilTheDeadlineWithoutSpinning) {
    auto display = open();
    gdi::Surface screen(1024, 768);
    display->present(screen);
    // Events left over from the window's appearance would end the measured wait early.
    collect(*display, 100);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    uint64_t start = display->now();
    EXPECT_FALSE(display->waitForInput(start + 400));
    uint64_t waited = display->now() - start;
    getrusage(RUSAGE_SELF, &after);
    // Adds user and system time in milliseconds: 0.020 s and 0.005 s make 25. The figures are for
    // the whole process, so the work of other threads would count as well.
    auto cpuMs = [](const rusage& r) {
        return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
    };
    // The wait may not end early, and gets 200 ms of grace for a busy machine. A loop that polled
    // without sleeping would use close to 400 ms of processor time, ten times the limit.
    EXPECT_GE(waited, 400u);
    EXPECT_LT(waited, 600u);
    EXPECT_LT(cpuMs(after) - cpuMs(before), 40.0) << "the wait used the processor";
}

TEST_F(WindowDisplayTest, TerminationSignalsBecomeShutdownAndTheirHandlersGoAtTheEnd) {
    auto display = open();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // The display must be open by now: without its handler the signal's default action would
        // end the test process. raise returns only after the handler has run, so the event is
        // ready to be fetched.
        raise(signal);
        auto event = display->waitForInput(display->now() + 1000);
        ASSERT_TRUE(event) << "signal " << signal;
        EXPECT_EQ(event->kind, Kind::Shutdown) << "signal " << signal;
    }
    display.reset();
    struct sigaction current = {};
    // A null new action only reads the present handler and leaves it as it is.
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST_F(WindowDisplayTest, ALostConnectionIsReportedInsteadOfEndingTheProcess) {
    pid_t server = server_.pid();
    // The server dies for this process too, because the child kills it by its pid. Xlib by default
    // ends a process whose connection breaks, so the test gives up its own connection first.
    server_.disconnect();
    // The statement runs in a child process. It leaves with 3 only if DisplayLost came within five
    // seconds, and with 4 otherwise; had Xlib's default handler ended it, the code would be 1.
    // _Exit skips destructors and exit handlers, so the child does not clean up what belongs to
    // the parent.
    EXPECT_EXIT(
        {
            auto display = open();
            gdi::Surface screen(1024, 768);
            display->present(screen);
            kill(server, SIGKILL);
            auto event = display->waitForInput(display->now() + 5000);
            bool lost = event && event->kind == Kind::DisplayLost;
            display->present(screen);  // nothing more reaches the dead connection
            display.reset();
            std::_Exit(lost ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(WindowDisplayTest, OneMonitorOrAnErrorForOneThatIsNotThere) {
    auto display = open(monitor(0));
    EXPECT_EQ(display->bounds(), (Rect{0, 0, 1024, 768}));
    display.reset();
    std::string error;
    EXPECT_FALSE(openWindowDisplay(monitor(3), error));
    // The message has to name the monitor by the same number as the option.
    EXPECT_NE(error.find("monitor 3"), std::string::npos) << error;
}

// Xvfb gives its screen a size in millimetres from -dpi (and its one
// output none), so the density is the screen's.
TEST(WindowDisplayDensity, TheProgramsScreenIsTheDisplayDividedByTheMonitorsDensityFactor) {
    // The factor is the density divided by 96, rounded to a whole number: 288 / 96 = 3 turns 3840
    // x 2160 into 1280 x 720. With native set the density is ignored.
    struct Case {
        Size server;
        const char* dpi;
        bool native;
        Size program;
    } cases[] = {
        {{3840, 2160}, "192", false, {1920, 1080}}, {{3840, 2160}, "96", false, {3840, 2160}},
        {{3840, 2160}, "288", false, {1280, 720}},  {{2560, 1440}, "150", false, {1280, 720}},  // 1.56 rounds up
        {{2560, 1440}, "140", false, {2560, 1440}},                                             // 1.46 rounds down
        {{3840, 2160}, "192", true, {3840, 2160}},                                              // --screen=native
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.server.width) + "x" + std::to_string(c.server.height) + " at " + c.dpi + " dpi" +
                     (c.native ? ", native" : ""));
        // The density is an argument of the server's start, so each case needs a server of its
        // own. It outlives the display, which is declared later in the loop body.
        XServer server(c.server, {"-dpi", c.dpi});
        ASSERT_TRUE(server.started());
        setenv("DISPLAY", server.name().c_str(), 1);
        WindowDisplayOptions options;
        options.nativeScreen = c.native;
        std::string error;
        std::unique_ptr<Display> display = openWindowDisplay(options, error);
        ASSERT_TRUE(display) << error;
        EXPECT_EQ(display->screenSize(), c.program);
        // Whatever the program's screen, its picture fills the whole display, without bars.
        EXPECT_EQ(static_cast<x11::OwnWindowDisplay&>(*display).scaling().area(),
                  (Rect{0, 0, c.server.width, c.server.height}));
    }
}

}  // namespace
}  // namespace velquin::testing
