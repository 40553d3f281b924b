// Where a top-level window shows among several monitors: a table of places
// on two monitors of different heights, with a gap of no monitor below the
// right one.
#include <gtest/gtest.h>

#include "user/MonitorPlacement.h"

namespace velquin::user {
namespace {

const std::vector<Rect> kMonitors = {{0, 0, 640, 480}, {640, 0, 1280, 300}};

TEST(MonitorPlacement, AWindowGoesWholeOntoTheMonitorOfItsCentreElseTheNearest) {
    struct Case {
        const char* what;
        Rect window;
        Rect shown;
    };
    const Case cases[] = {
        {"inside one monitor: where it is", {10, 10, 110, 60}, {10, 10, 110, 60}},
        {"across the seam, centre on the left", {580, 100, 680, 150}, {540, 100, 640, 150}},
        {"across the seam, centre on the right", {600, 100, 700, 150}, {640, 100, 740, 150}},
        {"partly below the short monitor", {900, 280, 1000, 330}, {900, 250, 1000, 300}},
        {"centre where no monitor is: the nearer one", {700, 310, 800, 350}, {700, 260, 800, 300}},
        {"centre where no monitor is: the other nearer", {700, 400, 800, 440}, {540, 400, 640, 440}},
        {"partly left of every monitor", {-30, 200, 70, 250}, {0, 200, 100, 250}},
        {"larger than its monitor: as placed", {0, 0, 1280, 480}, {0, 0, 1280, 480}},
        {"empty: as placed", {700, 700, 700, 700}, {700, 700, 700, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rect shown = onOneMonitor(c.window, kMonitors);
        EXPECT_EQ(shown, c.shown) << shown.left << "," << shown.top << " to " << shown.right << "," << shown.bottom;
    }
}

}  // namespace
}  // namespace velquin::user
