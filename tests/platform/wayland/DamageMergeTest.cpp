// Few damage rectangles from many: every changed pixel stays covered, and
// the pixels added are few where the changes lie apart.
#include <gtest/gtest.h>

#include <cstdio>

#include "display/shared/ScreenDifference.h"
#include "display/wayland/DamageMerge.h"
#include "gdi/LineRasterizer.h"
#include "gdi/Surface.h"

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

// A frame of the polygon trail at 1280 x 720, as the saver's step draws one:
// a trail of eight outlines of five vertices, each vertex moving on by its
// own velocity from one outline to the next; the frame draws the newest
// outline and draws the oldest over in black.
struct TrailFrame {
    gdi::Surface before{1280, 720};
    gdi::Surface after{1280, 720};
    gdi::Surface::Changes changes;
};

void drawOutline(gdi::Surface& screen, int slot, uint32_t color) {
    const Point start[5] = {{100, 80}, {1100, 150}, {900, 650}, {300, 600}, {640, 360}};
    const Point velocity[5] = {{7, 5}, {-6, 9}, {-9, -4}, {8, -7}, {5, 11}};
    auto vertex = [&](int v) { return Point{start[v].x + slot * velocity[v].x, start[v].y + slot * velocity[v].y}; };
    for (int v = 0; v < 5; ++v) {
        const Point from = vertex(v), to = vertex((v + 1) % 5);
        const gdi::LineRasterizer path(from, to);
        path.draw(screen, path.stepsInside(screen.bounds()), color);
        screen.markLine(from, to, color);
    }
}

TrailFrame trailFrame() {
    TrailFrame frame;
    for (gdi::Surface* screen : {&frame.before, &frame.after}) {
        for (int slot = 0; slot < 8; ++slot) drawOutline(*screen, slot, 0x40C0FF);
        screen->takeChanges();
    }
    drawOutline(frame.after, 8, 0x40C0FF);
    drawOutline(frame.after, 0, 0x000000);
    frame.changes = frame.after.takeChanges();
    return frame;
}

// How many changed pixels the rectangles miss, and how many pixels they cover.
struct Coverage {
    int64_t missed = 0;
    int64_t covered = 0;
};

Coverage coverage(const TrailFrame& frame, const std::vector<Rect>& damage) {
    std::vector<bool> in(size_t(frame.after.width()) * size_t(frame.after.height()), false);
    for (const Rect& rectangle : damage)
        for (int y = rectangle.top; y < rectangle.bottom; ++y)
            for (int x = rectangle.left; x < rectangle.right; ++x) in[size_t(y) * 1280 + size_t(x)] = true;
    Coverage result;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const bool changed = frame.before.at(x, y) != frame.after.at(x, y);
            result.missed += changed && !in[size_t(y) * 1280 + size_t(x)];
            result.covered += in[size_t(y) * 1280 + size_t(x)];
        }
    return result;
}

TEST(DamageMerge, CloseDamageOfAFrameOfThePolygonTrailIsAtMostFourTimesItsChangedPixels) {
    TrailFrame frame = trailFrame();
    int64_t changed = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) changed += frame.before.at(x, y) != frame.after.at(x, y);
    ASSERT_GT(changed, 3000);
    const Rect whole = frame.after.bounds();

    std::vector<Rect> boxes;
    for (const DamageBox& box : changeBoxes(frame.changes, whole)) boxes.push_back(box.area);
    const std::vector<Rect> close = surfaceDamage(boxes, whole, DamageFit::Close);
    const Coverage closeCover = coverage(frame, close);
    EXPECT_EQ(closeCover.missed, 0);
    EXPECT_LE(closeCover.covered, 4 * changed) << close.size() << " rectangles";

    // Few: what the screen sends for the frame (a rectangle for each band a line crosses), joined to 8.
    shared::ScreenDifference difference;
    difference.update(frame.after, frame.changes, {frame.after.data(), size_t(frame.after.width())}, false);
    const std::vector<Rect> few = surfaceDamage(difference.rectangles(), whole, DamageFit::Few);
    const Coverage fewCover = coverage(frame, few);
    EXPECT_EQ(fewCover.missed, 0);
    EXPECT_LE(few.size(), 8u);
    std::printf("%lld pixels changed; close: %zu rectangles, %.1f times; few: %zu rectangles, %.1f times\n",
                (long long)changed, close.size(), double(closeCover.covered) / double(changed), few.size(),
                double(fewCover.covered) / double(changed));
}

}  // namespace
}  // namespace velquin::wayland
