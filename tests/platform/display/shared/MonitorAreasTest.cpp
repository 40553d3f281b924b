// Monitors taken back through the scaling to the program pixels they show
// whole: exact where the seam falls on a whole pixel, and for any seam no
// pixel of a monitor's rectangle reaches past it, while one more would.
#include "display/shared/MonitorAreas.h"

#include <gtest/gtest.h>

namespace velquin::shared {
namespace {

bool wholeInside(const ScreenScaling& scaling, const Rect& program, const Rect& monitor) {
    return intersect(scaling.toDisplay(program), monitor) == scaling.toDisplay(program);
}

TEST(MonitorAreas, EachMonitorIsTheProgramPixelsItShowsWhole) {
    const ScreenScaling doubled({960, 540}, {1920, 1080});
    EXPECT_EQ(monitorsOnProgram({{0, 0, 1000, 1080}, {1000, 0, 1920, 1080}}, doubled),
              (std::vector<Rect>{{0, 0, 500, 540}, {500, 0, 960, 540}}));
    // A seam inside a program pixel: that pixel is on neither.
    EXPECT_EQ(monitorsOnProgram({{0, 0, 1001, 1080}, {1001, 0, 1920, 1080}}, doubled),
              (std::vector<Rect>{{0, 0, 500, 540}, {501, 0, 960, 540}}));
    // A monitor that shows only the bars is none; with none left the screen is one.
    const ScreenScaling barred({640, 480}, {1920, 1080});  // 2.25, bars of 240 left and right
    EXPECT_EQ(monitorsOnProgram({{0, 0, 200, 1080}}, barred), (std::vector<Rect>{{0, 0, 640, 480}}));

    for (int seam : {700, 961, 1003, 1111}) {
        SCOPED_TRACE(seam);
        const std::vector<Rect> displayed = {{0, 0, seam, 1080}, {seam, 0, 1920, 1080}};
        const std::vector<Rect> monitors = monitorsOnProgram(displayed, barred);
        ASSERT_EQ(monitors.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const Rect& m = monitors[i];
            EXPECT_TRUE(wholeInside(barred, m, displayed[i]));
            EXPECT_EQ(m.top, 0);
            EXPECT_EQ(m.bottom, 480);
        }
        // One column more on either side of the seam would reach past it.
        EXPECT_FALSE(wholeInside(barred, {monitors[0].left, 0, monitors[0].right + 1, 480}, displayed[0]));
        EXPECT_FALSE(wholeInside(barred, {monitors[1].left - 1, 0, monitors[1].right, 480}, displayed[1]));
        EXPECT_EQ(monitors[0].left, 0);
        EXPECT_EQ(monitors[1].right, 640);
    }
}

}  // namespace
}  // namespace velquin::shared
