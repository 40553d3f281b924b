// Few damage rectangles from many: every changed pixel stays covered, and
// the pixels added are few where the changes lie apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "display/shared/ScreenDifference.h"
#include "display/wayland/DamageMerge.h"
#include "gdi/LineRasterizer.h"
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

// The region a compositor makes of damage rectangles, in pixman's bands:
// the rectangles it counts are what wlroots' cap of 20 counts.
TEST(DamageMerge, TheRegionCountsTheRectanglesOfItsBandsAndThePixelsOnce) {
    struct Case {
        const char* name;
        std::vector<Rect> rectangles;
        size_t count;
        int64_t pixels;
    } cases[] = {
        {"none", {}, 0, 0},
        {"one, and an empty one", {{2, 3, 6, 5}, {}}, 1, 8},
        {"side by side in one band", {{0, 0, 4, 4}, {8, 0, 12, 4}}, 2, 32},
        {"meeting side by side", {{0, 0, 4, 4}, {4, 0, 8, 4}}, 1, 32},
        {"one over the other, the same spans", {{0, 0, 4, 4}, {0, 4, 4, 8}}, 1, 32},
        {"one over the other, apart", {{0, 0, 4, 4}, {0, 6, 4, 8}}, 2, 24},
        {"overlapping corners: three bands", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 3, 175},
        {"offset: one span, two spans, one span", {{0, 0, 4, 10}, {8, 5, 12, 15}}, 4, 80},
        {"one inside another", {{0, 0, 10, 10}, {2, 2, 4, 4}}, 1, 100},
    };
    for (const Case& c : cases) {
        const DamageRegion region = regionOf(c.rectangles);
        EXPECT_EQ(region.rectangles, c.count) << c.name;
        EXPECT_EQ(region.pixels, c.pixels) << c.name;
    }
    EXPECT_EQ(regionOf({{0, 0, 4, 10}, {8, 5, 12, 15}}).extents, (Rect{0, 0, 12, 15}));
}

DamageRegion withBefore(std::vector<Rect> damage, const std::vector<Rect>& before) {
    damage.insert(damage.end(), before.begin(), before.end());
    return regionOf(damage);
}

// The pixels that wlroots repaints for the damage after that of the frame before.
int64_t repainted(const std::vector<Rect>& damage, const std::vector<Rect>& before) {
    const DamageRegion region = withBefore(damage, before);
    if (region.rectangles <= kMostRegionRectangles) return region.pixels;
    return int64_t(region.extents.width()) * region.extents.height();
}

// The boxes of lines in bands: each line's pixels inside the bounds all
// covered, by a box in each band of 16 rows it crosses, none outside the
// bounds, listed band by band and from the left.
TEST(DamageMerge, ChangeBandsCoverEachLinesPixelsWithABoxInEachBandItCrosses) {
    const Rect bounds{0, 0, 64, 48};  // bands of 16 rows: a twelfth of 48 is less
    struct Case {
        const char* name;
        gdi::Surface::Line line;
        size_t boxes;
    } cases[] = {
        {"along a row", {{3, 20}, {60, 20}, {}}, 1},
        {"down a column, across three bands", {{10, 0}, {10, 47}, {}}, 3},
        {"steep, from the bottom up", {{40, 45}, {30, 2}, {}}, 3},
        {"shallow, across a band's edge", {{0, 10}, {63, 22}, {}}, 2},
        {"clipped at the left and the bottom", {{-10, 20}, {40, 70}, {}}, 2},
        {"outside", {{70, 0}, {90, 40}, {}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdi::Surface::Changes changes;
        changes.lines.push_back(c.line);
        const std::vector<Rect> boxes = changeBands(changes, bounds);
        EXPECT_EQ(boxes.size(), c.boxes);
        for (const Rect& box : boxes) EXPECT_EQ(intersect(box, bounds), box) << "outside the bounds";
        for (size_t i = 1; i < boxes.size(); ++i) {
            const int band = boxes[i].top / 16, before = boxes[i - 1].top / 16;
            EXPECT_TRUE(band > before || (band == before && boxes[i].left >= boxes[i - 1].left)) << "out of order";
        }
        const gdi::LineRasterizer path(c.line.from, c.line.to);
        path.forEachPixel(path.stepsInside(bounds),
                          [&](int x, int y) { EXPECT_TRUE(covers(boxes, x, y)) << "(" << x << ", " << y << ") lost"; });
    }
    gdi::Surface::Changes both{{{8, 16, 24, 32}}, {{{0, 47}, {63, 0}, {}}}};
    const std::vector<Rect> boxes = changeBands(both, bounds);
    EXPECT_EQ(boxes.size(), 4u);
    EXPECT_TRUE(std::find(boxes.begin(), boxes.end(), Rect{8, 16, 24, 32}) != boxes.end()) << "the area as it is";
}

// Hug, the default: the lines' boxes in bands for a frame of the polygon
// trail, joined to at most 16 rectangles that with the frame before's make
// a region wlroots repaints as it is (not its extents), covering every
// changed pixel; after the frame before, repainted well under few's 8
// rectangles (what the screen sends, joined).
TEST(DamageMerge, HugDamageOfAFrameStaysWithinTheRegionThatWlrootsRepaintsAsItIs) {
    const Size screen{1280, 720};
    const Rect whole{0, 0, screen.width, screen.height};
    auto few = [&](testing::TrailFrame& frame, const std::vector<Rect>& previous) {
        shared::ScreenDifference difference;
        difference.update(frame.after, frame.changes, {frame.after.data(), static_cast<size_t>(screen.width)}, false);
        return surfaceDamage(difference.rectangles(), whole, DamageFit::Few, previous);
    };
    auto hug = [&](const testing::TrailFrame& frame, const std::vector<Rect>& previous) {
        return surfaceDamage(changeBands(frame.changes, whole), whole, DamageFit::Hug, previous);
    };
    testing::TrailFrame before = testing::trailFrame(screen, 0), frame = testing::trailFrame(screen, 1);
    EXPECT_EQ(damageFitChosen(), DamageFit::Hug);
    // None, the frame before's, the whole surface's, and eight thin stripes
    // across it, with which 16 rectangles would make a region of many bands.
    std::vector<std::vector<Rect>> previousFrames = {{}, hug(before, {}), {{0, 0, 1 << 30, 1 << 30}}, {}};
    for (int y = 0; y < screen.height; y += 90) previousFrames.back().push_back({0, y, screen.width, y + 2});
    for (const std::vector<Rect>& previous : previousFrames) {
        SCOPED_TRACE(previous.size());
        const std::vector<Rect> damage = hug(frame, previous);
        EXPECT_EQ(frame.coverage(damage).missed, 0);
        EXPECT_LE(damage.size(), 16u);
        EXPECT_LE(withBefore(damage, previous).rectangles, kMostRegionRectangles);
    }
    const std::vector<Rect> fewBefore = few(before, {});
    const int64_t hugRepaint = repainted(hug(frame, previousFrames[1]), previousFrames[1]);
    const int64_t fewRepaint = repainted(few(frame, fewBefore), fewBefore);
    EXPECT_LT(hugRepaint * 10, fewRepaint * 8) << hugRepaint << " against " << fewRepaint;
}

}  // namespace
}  // namespace velquin::wayland
