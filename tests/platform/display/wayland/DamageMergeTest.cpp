// Few damage rectangles from many: every changed pixel stays covered, and
// the pixels added are few where the changes lie apart.
#include <gtest/gtest.h>

#include <cstdio>

#include "display/shared/ScreenDifference.h"
#include "display/wayland/DamageMerge.h"
#include "support/TrailFrame.h"

namespace velquin::wayland {
namespace {

bool covers(const std::vector<Rect>& cover, int x, int y) {
    for (const Rect& rectangle : cover)
        if (x >= rectangle.left && x < rectangle.right && y >= rectangle.top && y < rectangle.bottom) return true;
    return false;
}

// One band of 4 rows for each step of a thin diagonal line on 32 x 32, then a
// dot far away at the end: what a moving polygon's edge sends in a frame.
std::vector<Rect> diagonalAndDot() {
    std::vector<Rect> bands;
    for (int y = 0; y < 24; y += 4) bands.push_back({y, y, y + 5, y + 4});
    bands.push_back({});  // an empty one, as a band clipped off the surface leaves
    bands.push_back({28, 28, 30, 30});
    return bands;
}

TEST(DamageMerge, EveryChangedPixelStaysCoveredWithinTheCountAndTheBoundingBox) {
    const std::vector<Rect> damage = diagonalAndDot();
    Rect box;
    for (const Rect& rectangle : damage) box = unite(box, rectangle);
    for (size_t most : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(7), size_t(20)}) {
        const std::vector<Rect> merged = mergeDamage(damage, most);
        EXPECT_LE(merged.size(), std::max<size_t>(most, 1)) << "most " << most;
        for (const Rect& rectangle : merged) {
            EXPECT_FALSE(rectangle.empty()) << "most " << most;
            EXPECT_EQ(intersect(rectangle, box), rectangle) << "most " << most << ": outside the changes' box";
        }
        for (const Rect& rectangle : damage)
            for (int y = rectangle.top; y < rectangle.bottom; ++y)
                for (int x = rectangle.left; x < rectangle.right; ++x)
                    ASSERT_TRUE(covers(merged, x, y)) << "most " << most << ": (" << x << ", " << y << ") lost";
    }
}

TEST(DamageMerge, TwoRectanglesAroundALineAndADotCoverFarLessThanTheirBoxAndFewStayAsTheyAre) {
    const std::vector<Rect> damage = diagonalAndDot();
    // The box of everything is 30 x 30; the line's two halves, the second with the dot, about half of that.
    EXPECT_EQ(mergeDamage(damage, 2), (std::vector<Rect>{{0, 0, 17, 16}, {16, 16, 30, 30}}));
    std::vector<Rect> without(damage);
    std::erase_if(without, [](const Rect& rectangle) { return rectangle.empty(); });
    EXPECT_EQ(mergeDamage(damage, 20), without);
}

// A frame of the polygon trail at 1280 x 720: close damage covers every
// changed pixel within 4 times them; few covers them with 8 rectangles.
TEST(DamageMerge, CloseDamageOfAFrameOfThePolygonTrailIsAtMostFourTimesItsChangedPixels) {
    testing::TrailFrame frame = testing::trailFrame({1280, 720});
    ASSERT_GT(frame.changed, 3000);
    const Rect whole = frame.after.bounds();

    std::vector<Rect> boxes;
    for (const DamageBox& box : changeBoxes(frame.changes, whole)) boxes.push_back(box.area);
    const std::vector<Rect> close = surfaceDamage(boxes, whole, DamageFit::Close);
    const testing::TrailFrame::Coverage closeCover = frame.coverage(close);
    EXPECT_EQ(closeCover.missed, 0);
    EXPECT_LE(closeCover.covered, 4 * frame.changed) << close.size() << " rectangles";

    // Few: what the screen sends for the frame (a rectangle for each band a line crosses), joined to 8.
    shared::ScreenDifference difference;
    difference.update(frame.after, frame.changes, {frame.after.data(), 1280}, false);
    const std::vector<Rect> few = surfaceDamage(difference.rectangles(), whole, DamageFit::Few);
    EXPECT_EQ(frame.coverage(few).missed, 0);
    EXPECT_LE(few.size(), 8u);
    std::printf("%lld pixels changed; close: %zu rectangles, %.1f times; few: %zu rectangles, %.1f times\n",
                (long long)frame.changed, close.size(), double(closeCover.covered) / double(frame.changed), few.size(),
                double(frame.coverage(few).covered) / double(frame.changed));
}

}  // namespace
}  // namespace velquin::wayland
