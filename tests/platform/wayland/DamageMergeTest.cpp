// Few damage rectangles from many: every changed pixel stays covered, and
// the pixels added are few where the changes lie apart.
#include <gtest/gtest.h>

#include "display/wayland/DamageMerge.h"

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

}  // namespace
}  // namespace velquin::wayland
