// Polyline: the cosmetic line rule, its ties, the vertices, and that drawing
// the same points again in black erases exactly what was drawn.
#include <random>
#include <set>

#include "PixelTest.h"

namespace velquin::testing {
namespace {

class PolylineTest : public GdiTest {
protected:
    PolylineTest() : GdiTest({32, 32}) {}
    static constexpr uint32_t kLine = 0xFFFF00;

    // The pixels that the line lights, read off the screen (drawn on black).
    std::set<std::pair<int, int>> drawn(std::vector<POINT> points) {
        fill(0);
        usePen(kLine);
        EXPECT_TRUE(Polyline(dc, points.data(), short(points.size())));
        std::set<std::pair<int, int>> lit;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (screen().at(x, y) == kLine)
                    lit.insert({x, y});
                else
                    EXPECT_EQ(screen().at(x, y), 0u) << x << ", " << y;
        return lit;
    }
};

using Pixel = std::pair<int, int>;

// The rule written out: t steps along the longer axis from the start, the
// other coordinate is the nearest whole value to the ideal line, a tie going
// up (to the smaller y) in a column and left (to the smaller x) in a row.
std::set<Pixel> ruleLine(POINT a, POINT b) {
    std::set<Pixel> lit;
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int t = 0; t < steps; ++t) {
        if (std::abs(dx) >= std::abs(dy)) {
            const int x = a.x + (dx > 0 ? t : -t);
            // y = a.y + t * dy / |dx|, rounded with ties down: smallest y with 2(y - exact) >= -1.
            const long numerator = long(t) * dy;  // exact offset is numerator / |dx|
            const long d = std::abs(dx);
            long y = 0;
            while (2 * (y * d - numerator) < -d) ++y;
            while (2 * ((y - 1) * d - numerator) >= -d) --y;
            lit.insert({x, int(a.y + y)});
        } else {
            const int y = a.y + (dy > 0 ? t : -t);
            const long numerator = long(t) * dx;
            const long d = std::abs(dy);
            long x = 0;
            while (2 * (x * d - numerator) < -d) ++x;
            while (2 * ((x - 1) * d - numerator) >= -d) --x;
            lit.insert({int(a.x + x), y});
        }
    }
    return lit;
}

TEST_F(PolylineTest, SegmentsLightTheirStartAndNotTheirEndWithTiesUpAndLeft) {
    struct LineCase {
        const char* name;
        POINT from, to;
        std::set<Pixel> lit;
    };
    const LineCase cases[] = {
        {"horizontal", {2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"horizontal leftward", {6, 3}, {2, 3}, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {"vertical upward", {4, 9}, {4, 6}, {{4, 9}, {4, 8}, {4, 7}}},
        {"slope 1", {1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"slope -1", {1, 5}, {4, 2}, {{1, 5}, {2, 4}, {3, 3}}},
        {"slope 1/2: ties go up", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"slope 1/2 reversed: ties still go up", {4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        {"slope -1/2 upward: ties go up", {0, 2}, {4, 0}, {{0, 2}, {1, 1}, {2, 1}, {3, 0}}},
        {"slope 2: ties go left", {0, 0}, {2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"slope -2 leftward: ties go left", {2, 0}, {0, 4}, {{2, 0}, {1, 1}, {1, 2}, {0, 3}}},
        {"slope 1/3 without ties", {0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {"a point draws nothing", {3, 3}, {3, 3}, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawn({c.from, c.to}), c.lit);
    }
}

TEST_F(PolylineTest, EveryRandomSegmentFollowsTheRule) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 31);
    for (int i = 0; i < 300; ++i) {
        const POINT a{short(coordinate(random)), short(coordinate(random))};
        const POINT b{short(coordinate(random)), short(coordinate(random))};
        ASSERT_EQ(drawn({a, b}), ruleLine(a, b)) << "from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
    }
}

// Clipping cuts each segment by arithmetic, not pixel by pixel: long
// segments from far off the screen, through regions of several
// rectangles, light exactly the rule's pixels that lie inside the region.
TEST_F(PolylineTest, ClippedSegmentsLightTheRulesPixelsInsideTheRegionOnly) {
    std::mt19937 random(23);
    std::uniform_int_distribution<int> coordinate(-60, 91);
    std::uniform_int_distribution<int> edge(0, 32);
    for (int round = 0; round < 400; ++round) {
        std::vector<Rect> region;
        const int pieces = 1 + round % 3;
        for (int i = 0; i < pieces; ++i) {
            const int x0 = edge(random), x1 = edge(random), y0 = edge(random), y1 = edge(random);
            region.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1});
        }
        const Point origin{round % 5 - 2, round % 7 - 3};
        const POINT a{short(coordinate(random)), short(coordinate(random))};
        const POINT b{short(coordinate(random)), short(coordinate(random))};
        fill(0);
        HDC clipped = gdi().createDC(origin, region);
        SelectObject(clipped, GetStockObject(WHITE_PEN));
        const POINT points[] = {a, b};
        Polyline(clipped, points, 2);
        gdi().releaseDC(clipped);
        Pixels expected(size_t(width() * height()), 0);
        for (const auto& [x, y] :
             ruleLine({short(a.x + origin.x), short(a.y + origin.y)}, {short(b.x + origin.x), short(b.y + origin.y)}))
            for (const Rect& r : region)
                if (r.contains({x, y}) && x < width() && y < height()) expected[size_t(y * width() + x)] = 0xFFFFFF;
        ASSERT_TRUE(screenIs(expected)) << "round " << round << ": from " << a.x << "," << a.y << " to " << b.x << ","
                                        << b.y;
    }
}

TEST_F(PolylineTest, InnerVerticesAreLitByTheSegmentStartingThereAndTheLastPointIsNot) {
    std::set<Pixel> expected = ruleLine({1, 1}, {5, 1});
    std::set<Pixel> second = ruleLine({5, 1}, {5, 5});
    std::set<Pixel> third = ruleLine({5, 5}, {9, 9});
    expected.insert(second.begin(), second.end());
    expected.insert(third.begin(), third.end());
    const std::set<Pixel> lit = drawn({{1, 1}, {5, 1}, {5, 5}, {9, 9}});
    EXPECT_EQ(lit, expected);
    EXPECT_TRUE(lit.count({5, 1}) && lit.count({5, 5}));
    EXPECT_FALSE(lit.count({9, 9}));
}

TEST_F(PolylineTest, DrawingTheSamePointsAgainInBlackErasesExactlyWhatWasDrawn) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-6, 37);  // partly off the screen too
    for (int round = 0; round < 50; ++round) {
        std::vector<POINT> points(6);
        for (int i = 0; i < 5; ++i) points[size_t(i)] = {short(coordinate(random)), short(coordinate(random))};
        points[5] = points[0];

        // On black, the black copy leaves all black.
        fill(0);
        usePen(kLine);
        Polyline(dc, points.data(), 6);
        usePen(0);
        Polyline(dc, points.data(), 6);
        ASSERT_TRUE(screenIs(Pixels(size_t(width() * height()), 0))) << "round " << round;

        // On a pattern, exactly the pixels that the line lit turn black.
        fillPattern();
        const Pixels ground = snapshot();
        usePen(kLine);
        Polyline(dc, points.data(), 6);
        Pixels expected = ground;
        for (size_t i = 0; i < expected.size(); ++i)
            if (screen().data()[i] == kLine) expected[i] = 0;
        usePen(0);
        Polyline(dc, points.data(), 6);
        ASSERT_TRUE(screenIs(expected)) << "round " << round;
    }
}

TEST_F(PolylineTest, NullPenAndShortListsDrawNothing) {
    fill(0x222222);
    const Pixels before = snapshot();
    const POINT points[] = {{1, 1}, {20, 20}};
    EXPECT_FALSE(Polyline(dc, points, 1));
    EXPECT_FALSE(Polyline(dc, points, 0));
    EXPECT_FALSE(Polyline(HDC(0x7777), points, 2));
    SelectObject(dc, GetStockObject(NULL_PEN));
    EXPECT_TRUE(Polyline(dc, points, 2));
    EXPECT_TRUE(screenIs(before));
}

}  // namespace
}  // namespace velquin::testing
