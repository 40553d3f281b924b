// How the outputs share the program's screen, in logical pixels and in the
// picture's device pixels.
#include <gtest/gtest.h>

#include "display/shared/ScreenScaling.h"
#include "display/wayland/OutputLayout.h"

namespace velquin::wayland {
namespace {

TEST(OutputLayoutTest, OutputsOfDifferentSizesAndScalesShareOnePicture) {
    struct Case {
        const char* what;
        std::vector<OutputPlace> outputs;
        Rect box;
        double scale;
        Size picture;
        std::vector<Rect> parts;
    };
    const Case cases[] = {
        {"side by side, one pixel a logical pixel",
         {{{0, 0, 1280, 720}, 1}, {{1280, 0, 2080, 600}, 1}},
         {0, 0, 2080, 720},
         1,
         {2080, 720},
         {{0, 0, 1280, 720}, {1280, 0, 2080, 600}}},
        {"a doubled output makes the picture twice as dense",
         {{{0, 0, 1280, 720}, 1}, {{1280, 0, 1680, 300}, 2}},
         {0, 0, 1680, 720},
         2,
         {3360, 1440},
         {{0, 0, 2560, 1440}, {2560, 0, 3360, 600}}},
        {"left of the origin and below",
         {{{-800, 120, 0, 720}, 1}, {{0, 0, 1280, 720}, 1}},
         {-800, 0, 1280, 720},
         1,
         {2080, 720},
         {{0, 120, 800, 720}, {800, 0, 2080, 720}}},
        {"a fractional scale", {{{0, 0, 1280, 720}, 1.5}}, {0, 0, 1280, 720}, 1.5, {1920, 1080}, {{0, 0, 1920, 1080}}},
    };
    for (const Case& c : cases) {
        OutputLayout layout(c.outputs);
        EXPECT_EQ(layout.box(), c.box) << c.what;
        EXPECT_EQ(layout.scale(), c.scale) << c.what;
        EXPECT_EQ(layout.picture(), c.picture) << c.what;
        ASSERT_EQ(layout.count(), c.parts.size()) << c.what;
        for (size_t i = 0; i < c.parts.size(); ++i) EXPECT_EQ(layout.part(i), c.parts[i]) << c.what << ", output " << i;
    }
}

TEST(OutputLayoutTest, APointerOnASurfaceIsWhereItsOutputLiesInTheProgramsScreen) {
    // The compositor tells the pointer's place in the surface's own
    // coordinates; the second output's surface starts at its own corner.
    OutputLayout layout({{{-800, 120, 0, 720}, 1}, {{0, 0, 1280, 720}, 2}});
    const shared::ScreenScaling scaling({2080, 720}, layout.logicalSize());
    EXPECT_EQ(scaling.toProgram(layout.inBox(0, 0, 0)), (Point{0, 120}));
    EXPECT_EQ(scaling.toProgram(layout.inBox(0, 799.9, 599.5)), (Point{799, 719}));
    EXPECT_EQ(scaling.toProgram(layout.inBox(1, 10.75, 5.25)), (Point{810, 5}));
    // A program's screen half as big: each logical pixel's program pixel.
    const shared::ScreenScaling half({1040, 360}, layout.logicalSize());
    EXPECT_EQ(half.toProgram(layout.inBox(1, 11, 5)), (Point{405, 2}));
}

}  // namespace
}  // namespace velquin::wayland
