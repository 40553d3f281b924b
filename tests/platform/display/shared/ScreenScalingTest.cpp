/*
 * Checks the mapping between the program's screen and the display, in both directions. The largest
 * area that keeps the aspect is centred and the rest becomes bars, with a second variant limited
 * to whole factors. Points, rectangles and source columns are then converted through that area,
 * and positions on the bars clamp to the nearest program pixel.
 */
#include "display/shared/ScreenScaling.h"

#include <gtest/gtest.h>

namespace velquin::shared {
namespace {

TEST(ScreenScaling, LargestFactorThatFitsWithTheAspectKeptAndCentred) {
    struct Case {
        Size program, display;
        Rect area;
    } cases[] = {
        {{1024, 768}, {1024, 768}, {0, 0, 1024, 768}},
        {{640, 480}, {1024, 768}, {0, 0, 1024, 768}},       // 1.6
        {{640, 480}, {1920, 1080}, {240, 0, 1680, 1080}},   // 2.25, bars left and right
        {{16, 8}, {1024, 768}, {0, 128, 1024, 640}},        // 64, bars above and below
        {{3, 3}, {10, 7}, {1, 0, 8, 7}},                    // 7/3, not a whole number
        {{2000, 1000}, {1000, 1000}, {0, 250, 1000, 750}},  // shrunk
    };
    for (const Case& c : cases) {
        // For 3x3 on 10x7 the height decides: 7/3 makes the area 7 wide, and of the 3 columns left
        // over 1 goes to the left and 2 to the right.
        ScreenScaling scaling(c.program, c.display);
        EXPECT_EQ(scaling.area(), c.area)
            << c.program.width << "x" << c.program.height << " on " << c.display.width << "x" << c.display.height;
    }
}

// A window that must stay sharp shows the program's screen at a whole
// factor, centred on black: each program pixel a square of factor pixels.
TEST(ScreenScaling, TheWholeFactorAreaIsTheLargestWholeFactorThatFitsCentred) {
    struct Case {
        Size program, display;
        Rect area;
    } cases[] = {
        {{640, 480}, {1280, 960}, {0, 0, 1280, 960}},       // what was asked for
        {{640, 480}, {1920, 1080}, {320, 60, 1600, 1020}},  // 2, not 2.25
        {{640, 480}, {1000, 700}, {180, 110, 820, 590}},    // 1, not 1.46
        {{640, 480}, {641, 481}, {0, 0, 640, 480}},         // odd bars: the extra pixel right and below
        {{640, 480}, {600, 480}, {}},                       // smaller than the program
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.display.width) + "x" + std::to_string(c.display.height));
        const Rect area = ScreenScaling::wholeFactorArea(c.program, c.display);
        ASSERT_EQ(area, c.area);
        // An empty area means that not even factor 1 fits, so there is no scaling to check.
        if (area.empty()) continue;
        const ScreenScaling scaling(c.program, c.display, area);
        const int factor = area.width() / c.program.width;
        // On 1920x1080 the factor is 2 and the area starts at 320, 60, so program pixel 1, 2
        // covers columns 322 and 323 and rows 64 and 65.
        EXPECT_EQ(scaling.toDisplay(Rect{1, 2, 2, 3}),
                  (Rect{area.left + factor, area.top + 2 * factor, area.left + 2 * factor, area.top + 3 * factor}));
        // The last display column of program pixel 1 must still map back to it: 323 is 3 columns
        // into the area, and 3 / 2 gives 1.
        EXPECT_EQ(scaling.toProgram({area.left + 2 * factor - 1, area.top}), (Point{1, 0}));
        EXPECT_EQ(scaling.toProgram({0, 0}), (Point{0, 0})) << "the bars clamp to the edges";
    }
}

TEST(ScreenScaling, PointerPositionsGoToTheDisplayAndBackUnchanged) {
    // None of these pairs shrinks the screen. With fewer display pixels than program pixels,
    // several would share one and could not all come back unchanged.
    for (auto [program, display] : {std::pair{Size{640, 480}, Size{1024, 768}},
                                    {Size{640, 480}, Size{1920, 1080}},
                                    {Size{3, 3}, Size{10, 7}},
                                    {Size{800, 600}, Size{800, 600}}}) {
        ScreenScaling scaling(program, display);
        for (int x = 0; x < program.width; ++x) {
            // Wrapping x by the height varies the row as well, without a second loop.
            Point p{x, x % program.height};
            ASSERT_EQ(scaling.toProgram(scaling.toDisplay(p)), p) << "program pixel " << x;
        }
    }
}

TEST(ScreenScaling, DisplayMovesShrinkByTheFactorAndTheBarsClampToTheEdges) {
    ScreenScaling scaling({640, 480}, {1024, 768});
    Point centre = scaling.toDisplay(Point{320, 240});
    EXPECT_EQ(centre, (Point{512, 384}));
    // The fraction is dropped: 514 / 1.6 is 321.25 and gives 321, 517 gives 323 and 522 gives 326.
    EXPECT_EQ(scaling.toProgram({centre.x + 2, centre.y}), (Point{321, 240}));
    EXPECT_EQ(scaling.toProgram({centre.x + 5, centre.y}), (Point{323, 240}));
    EXPECT_EQ(scaling.toProgram({centre.x + 10, centre.y}), (Point{326, 240}));

    ScreenScaling barred({640, 480}, {1920, 1080});
    EXPECT_EQ(barred.toProgram({0, 0}), (Point{0, 0}));
    // Column 1919 lies in the right bar, beyond 1680, and clamps to 639; row 1079 is inside the
    // area and gives 1079 / 2.25, cut to 479.
    EXPECT_EQ(barred.toProgram({1919, 1079}), (Point{639, 479}));
}

TEST(ScreenScaling, AChangedRectangleCoversExactlyTheDisplayPixelsThatShowIt) {
    ScreenScaling scaling({3, 3}, {10, 7});  // columns 1..7 show 0,0,0,1,1,2,2
    // Program column 1 is shown by display columns 4 and 5, and row 0 by the first three rows,
    // hence 4 to 6 and 0 to 3 with the ends excluded.
    EXPECT_EQ(scaling.toDisplay(Rect{1, 0, 2, 1}), (Rect{4, 0, 6, 3}));
    EXPECT_EQ(scaling.toDisplay(Rect{0, 0, 3, 3}), scaling.area());
    EXPECT_EQ(scaling.toDisplay(Rect{5, 5, 9, 9}), Rect{}) << "outside the program's screen";
    const std::vector<int> expected{0, 0, 0, 1, 1, 2, 2};
    EXPECT_EQ(scaling.sourceColumns(), expected);
}

}  // namespace
}  // namespace velquin::shared
