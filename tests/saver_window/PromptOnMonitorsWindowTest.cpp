// A protected saver on an X screen that RandR divides into two monitors (as
// `xrandr --setmonitor` divides it): the figures of --fps stand in the
// lower-left corner of a monitor, and the prompt, which the saver centres on
// the whole screen, shows whole on one monitor.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <csignal>

#include "saver_window/SaverOnX.h"

namespace saver::testing {
namespace {

using namespace std::chrono_literals;

struct Case {
    const char* what;
    std::vector<Rect> monitors;
    Rect lowerLeft;  // the one whose corner holds the figures
};

// Monitors of the server's screen while the connection stays open (the
// server forgets a client's monitors when the client goes); the first takes
// over the screen's output, whose own monitor then goes.
void setMonitors(::Display* connection, const std::vector<Rect>& monitors) {
    ::Window root = DefaultRootWindow(connection);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(connection, root);
    for (size_t i = 0; i < monitors.size(); ++i) {
        const bool first = i == 0 && resources && resources->noutput > 0;
        XRRMonitorInfo* monitor = XRRAllocateMonitor(connection, first ? 1 : 0);
        const std::string name = "part" + std::to_string(i);
        monitor->name = XInternAtom(connection, name.c_str(), False);
        monitor->x = monitors[i].left;
        monitor->y = monitors[i].top;
        monitor->width = monitors[i].width();
        monitor->height = monitors[i].height();
        // 96 dots per inch, so that the program's screen is the X screen's own size.
        monitor->mwidth = monitors[i].width() * 254 / 960;
        monitor->mheight = monitors[i].height() * 254 / 960;
        if (first) monitor->outputs[0] = resources->outputs[0];
        XRRSetMonitor(connection, root, monitor);
        XRRFreeMonitors(monitor);
    }
    if (resources) XRRFreeScreenResources(resources);
    XSync(connection, False);
}

bool insideOne(const Rect& area, const std::vector<Rect>& monitors) {
    return std::any_of(monitors.begin(), monitors.end(),
                       [&](const Rect& monitor) { return velquin::intersect(area, monitor) == area; });
}

TEST(PromptOnMonitorsWindow, TheFiguresAndThePromptShowWholeOnOneMonitor) {
    const Case cases[] = {
        {"side by side, the same size", {{0, 0, 640, 600}, {640, 0, 1280, 600}}, {0, 0, 640, 600}},
        {"side by side, the right one shorter", {{0, 0, 640, 600}, {640, 0, 1280, 300}}, {0, 0, 640, 600}},
        {"side by side, the left one shorter", {{0, 0, 640, 300}, {640, 0, 1280, 600}}, {0, 0, 640, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaverOnX desktop({1280, 600});
        ASSERT_TRUE(desktop.server().started()) << "Xvfb did not start";
        setMonitors(desktop.server().connection(), c.monitors);
        desktop.writeSettings(
            "[Screen Saver.Velquin]\r\nintroType=-3\r\n\r\n"
            "[Screen Saver.Velquin Zar4 Olv]\r\nSpeed=20\r\nusedLines=2\r\nPWProtected=1\r\n\r\n"
            "[ScreenSaver]\r\nPassword=" +
            storedForm("Geheim") + "\r\n");
        auto saver = desktop.start("/s", {"--fps"});
        ASSERT_TRUE(desktop.programWindow()) << saver->errors();

        // The figures: steady white pixels, all in the corner of that monitor.
        const Rect corner{c.lowerLeft.left, c.lowerLeft.bottom - 100, c.lowerLeft.left + 320, c.lowerLeft.bottom};
        int inCorner = 0, outside = 0;
        Rect elsewhere;
        auto end = std::chrono::steady_clock::now() + 5s;
        while (inCorner == 0 && std::chrono::steady_clock::now() < end) {
            Picture shot = desktop.steadyScreenshot();
            inCorner = outside = 0;
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x)
                    if (shot.at(x, y) == 0xFFFFFF) {
                        (corner.contains({x, y}) ? inCorner : outside)++;
                        if (!corner.contains({x, y})) elsewhere = velquin::unite(elsewhere, {x, y, x + 1, y + 1});
                    }
        }
        EXPECT_GT(inCorner, 50) << "no figures in the lower-left corner of the monitor";
        EXPECT_EQ(outside, 0) << "figures elsewhere: " << elsewhere.left << "," << elsewhere.top << " to "
                              << elsewhere.right << "," << elsewhere.bottom;

        desktop.server().xdotool({"mousemove_relative", "--", "20", "0"});
        std::optional<Rect> prompt = desktop.waitForActiveDialog([](const Rect&) { return true; });
        ASSERT_TRUE(prompt) << "no prompt after a pointer movement; " << saver->errors();
        EXPECT_TRUE(insideOne(*prompt, c.monitors)) << "the prompt at " << prompt->left << "," << prompt->top << " to "
                                                    << prompt->right << "," << prompt->bottom;
        EXPECT_GE(prompt->width(), 250) << "the prompt is cut";
        saver->signal(SIGTERM);
        EXPECT_EQ(saver->wait(5s), 0) << saver->errors();
    }
}

}  // namespace
}  // namespace saver::testing
