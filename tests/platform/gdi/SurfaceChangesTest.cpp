#include "gdi/Surface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velquin::gdi {
namespace {

bool covered(const std::vector<Rect>& areas, Point p) {
    for (const Rect& r : areas)
        if (r.contains(p)) return true;
    return false;
}

int64_t totalArea(const std::vector<Rect>& areas) {
    int64_t total = 0;
    for (const Rect& r : areas) total += int64_t(r.width()) * r.height();
    return total;
}

TEST(SurfaceChanges, LinesAreKeptAsDrawnAndOnlyThoseThatReachTheSurface) {
    Surface screen(64, 48);
    (void)screen.takeChanges();
    screen.markLine({-5, 3}, {70, 40});
    screen.markLine({-20, -20}, {-1, -1});  // wholly off the surface
    screen.markLine({10, 10}, {10, 10}, 0x123456);
    const Surface::Changes changes = screen.takeChanges();
    EXPECT_TRUE(changes.areas.empty());
    EXPECT_EQ(changes.lines,
              (std::vector<Surface::Line>{{{-5, 3}, {70, 40}, std::nullopt}, {{10, 10}, {10, 10}, 0x123456}}));
    EXPECT_TRUE(screen.takeChanges().empty()) << "taking clears";
}

// Past the lines a take can hold, a line marks the tiles along it.
TEST(SurfaceChanges, ALineBeyondTheLastKeptMarksTheTilesAlongItNotItsWholeBox) {
    struct Case {
        Point a, b;
    };
    const Case cases[] = {{{0, 0}, {255, 191}},   {{250, 3}, {5, 190}}, {{10, 100}, {240, 101}},
                          {{100, 5}, {101, 180}}, {{7, 7}, {7, 7}},     {{-40, -10}, {300, 200}},
                          {{42, 115}, {160, 111}}};  // shallow, with a long run of a row past a band's edge
    for (const auto& c : cases) {
        Surface screen(256, 192);
        (void)screen.takeChanges();
        for (size_t i = 0; i < Surface::kMaxLines; ++i) screen.markLine({0, 0}, {0, 0});
        screen.markLine(c.a, c.b);
        const Surface::Changes changes = screen.takeChanges();
        ASSERT_EQ(changes.lines.size(), Surface::kMaxLines);
        const std::vector<Rect>& areas = changes.areas;
        // Every pixel of the ideal line lies in a changed area.
        int steps = std::max(std::abs(c.b.x - c.a.x), std::abs(c.b.y - c.a.y));
        for (int i = 0; i <= steps; ++i) {
            auto along = [&](int from, int to) {
                return steps ? from + int(std::lround(double(to - from) * i / steps)) : from;
            };
            Point p{along(c.a.x, c.b.x), along(c.a.y, c.b.y)};
            if (!screen.bounds().contains(p)) continue;
            EXPECT_TRUE(covered(areas, p))
                << "(" << p.x << "," << p.y << ") of the line from (" << c.a.x << "," << c.a.y << ")";
        }
        for (const Rect& r : areas) EXPECT_EQ(intersect(r, screen.bounds()), r);
        EXPECT_LE(totalArea(areas), 256 * 192 / 2) << "a diagonal marks far less than its box";
        EXPECT_TRUE(screen.takeChanges().empty()) << "taking clears";
    }
}

TEST(SurfaceChanges, BothRecordsAreClearedByEitherTake) {
    Surface screen(100, 70);
    EXPECT_EQ(screen.takeChanged(), screen.bounds()) << "a new surface counts as changed";
    screen.markChanged({90, 60, 200, 200});
    auto areas = screen.takeChanges().areas;
    // The tiles of 90..99 x 60..69, one area a row of tiles.
    const int t = Surface::kTileSize;
    std::vector<Rect> expected;
    for (int row = 60 / t; row <= 69 / t; ++row)
        expected.push_back({90 / t * t, row * t, 100, std::min((row + 1) * t, 70)});
    EXPECT_EQ(areas, expected);
    EXPECT_TRUE(screen.takeChanged().empty());

    screen.markChanged({3, 4, 5, 6});
    EXPECT_EQ(screen.takeChanged(), (Rect{3, 4, 5, 6}));
    EXPECT_TRUE(screen.takeChanges().empty());
    screen.markLine({1, 1}, {8, 3});
    EXPECT_EQ(screen.takeChanged(), (Rect{1, 1, 9, 4}));
    EXPECT_TRUE(screen.takeChanges().empty());
}

// Marks in rows of tiles far apart, then elsewhere: a take holds only the
// tiles marked since the one before, wherever the earlier ones lay.
TEST(SurfaceChanges, ATakeHoldsOnlyTheTilesMarkedSinceTheLast) {
    Surface screen(200, 150);
    const int t = Surface::kTileSize;
    (void)screen.takeChanges();
    screen.markChanged({0, 0, 200, 1});
    screen.markChanged({5, 149, 6, 150});
    EXPECT_EQ(screen.takeChanges().areas, (std::vector<Rect>{{0, 0, 200, t}, {0, 149 / t * t, t, 150}}));
    screen.markChanged({3 * t + 1, 4 * t + 2, 3 * t + 3, 4 * t + 4});
    screen.markLine({0, 0}, {199, 149});
    const Surface::Changes changes = screen.takeChanges();
    EXPECT_EQ(changes.areas, (std::vector<Rect>{{3 * t, 4 * t, 4 * t, 5 * t}}));
    EXPECT_EQ(changes.lines.size(), 1u);
    screen.markLine({0, 0}, {199, 149});
    EXPECT_TRUE(screen.takeChanges().areas.empty()) << "lines alone mark no tiles";
}

}  // namespace
}  // namespace velquin::gdi

namespace velquin::gdi {
namespace {

// An overlay asks whether the program drew into its box, and has the tiles
// that the program's lines cross there sent again.
TEST(SurfaceChanges, ChangesInsideAnAreaAreFoundAndItsLinesTilesMarkedThere) {
    const Rect box{0, 32, 48, 64};  // the lower-left corner of a 128 x 64 surface
    struct Case {
        const char* what;
        Point a, b;
        bool inside;
    };
    for (const Case& c :
         {Case{"through the box", {0, 63}, {127, 0}, true}, Case{"ending in it", {100, 10}, {20, 50}, true},
          Case{"its bounding box over the box, the line above it", {0, 0}, {127, 40}, false},
          Case{"the column beside it", {48, 20}, {48, 63}, false},
          Case{"well clear of it", {60, 0}, {127, 63}, false}}) {
        SCOPED_TRACE(c.what);
        Surface screen(128, 64);
        (void)screen.takeChanges();
        screen.markLine(c.a, c.b);
        EXPECT_EQ(screen.changedInside(box), c.inside);
        screen.markLinesWithin(box);
        const Surface::Changes changes = screen.takeChanges();
        for (const Rect& area : changes.areas) {
            // Whole tiles: they may reach a tile beyond the box, no further.
            EXPECT_FALSE(intersect(area, {0, 16, 64, 64}).empty());
            EXPECT_TRUE(intersect(area, {64, 0, 128, 64}).empty()) << "a tile marked far from the box";
        }
        if (c.inside) {
            EXPECT_FALSE(changes.areas.empty());
        } else {
            EXPECT_TRUE(changes.areas.empty());
        }
    }
    Surface filled(128, 64);
    (void)filled.takeChanges();
    filled.markChanged({40, 60, 44, 62});
    EXPECT_TRUE(filled.changedInside(box)) << "a marked tile";
    EXPECT_FALSE(filled.changedInside({0, 0, 16, 16}));
}

}  // namespace
}  // namespace velquin::gdi
