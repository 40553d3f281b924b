// The thirteen intro effects: their arguments, their random draws, and what
// they leave on small screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "saver/IntroTestSupport.h"

#include "animation/Intro.h"
#include "animation/Random.h"

namespace velquin::testing {
namespace {

constexpr uint32_t kSrcCopy = 0x00CC0020;

// A call's text with every "@" replaced by the device context's handle.
std::string withDc(std::string pattern, const std::string& dc) {
    // The handle is known only once a screen exists, so expected calls are written with "@" and
    // filled in here.
    std::string text;
    for (char c : pattern) text += c == '@' ? dc : std::string(1, c);
    return text;
}

std::vector<std::string> drawingTexts(const std::vector<TraceRecord>& calls) {
    std::vector<std::string> texts;
    for (const auto& call : calls)
        if (isDrawing(call)) texts.push_back(call.text());
    return texts;
}

// Distance to the nearest edge, 0 on the outermost ring. On 16x12 the pixel (5, 4) gives min(5, 4,
// 10, 7) = 4, so it turns black on the fifth tick of kind 0.
int inset(int x, int y, Size size) { return std::min({x, y, size.width - 1 - x, size.height - 1 - y}); }

// Advances the caller's copy of the state, so the tests must call it in the same order as the
// effect draws its numbers; a swapped pair would give wrong coordinates.
short nextFrom(DWORD& state) {
    state = state * 214013u + 2531011u;
    return short((state >> 16) & 0x7FFF);
}

// --- Rings ---------------------------------------------------------------------

TEST(IntroRings, ClosingOutlineBlackensOneRingPerTick) {
    Size size{16, 12};
    IntroScreen screen(size, "0");
    // The largest inset on 16x12 is 5, so six ticks blacken everything.
    for (int k = 1; k <= 6; ++k) {
        ASSERT_EQ(screen.tick(), 1);
        ASSERT_TRUE(screen.screenIs([&](int x, int y) { return inset(x, y, size) < k ? 0u : desktopPixel(x, y); }))
            << "after tick " << k;
    }
}

TEST(IntroRings, OutlinesThirtyTwoApartCloseInTogether) {
    // The insets run up to 34 here, so a second outline starts at 32. After tick 1 the rings 0 and
    // 32 are black, and ring 34 follows on tick 3, as 34 % 32 = 2.
    Size size{80, 70};
    IntroScreen screen(size, "1");
    for (int k = 1; k <= 32; ++k) {
        ASSERT_EQ(screen.tick(), 1);
        ASSERT_TRUE(screen.screenIs([&](int x, int y) { return inset(x, y, size) % 32 < k ? 0u : desktopPixel(x, y); }))
            << "after tick " << k;
    }
}

TEST(IntroRings, OutlinesOfTheFirstTickAndOutlinesWhoseSidesMeet) {
    {
        IntroScreen wide({640, 480}, "1");
        wide.tick();
        std::vector<std::string> expected;
        // Outlines are drawn as long as their sides do not cross: 2 * 224 = 448 fits into 480,
        // while 2 * 256 = 512 does not, which leaves eight of them.
        for (int i = 0; i <= 224; i += 32)
            expected.push_back(withDc("Rectangle(@," + std::to_string(i) + "," + std::to_string(i) + "," +
                                          std::to_string(640 - i) + "," + std::to_string(480 - i) + ")",
                                      wide.dc()));
        EXPECT_EQ(drawingTexts(wide.calls()), expected);
    }
    // On the second tick the insets are 1 and 33. Since 2 * 33 equals 66, the inner sides meet
    // without crossing, and the call is still made with an empty rectangle.
    IntroScreen square({66, 66}, "1");
    square.tick();
    square.tick();
    EXPECT_EQ(drawingTexts(square.calls()),
              (std::vector<std::string>{withDc("Rectangle(@,1,1,65,65)", square.dc()),
                                        withDc("Rectangle(@,33,33,33,33)", square.dc())}));
}

// --- Squares ---------------------------------------------------------------------

// Every square comes from three draws, lies inside the area, and is black
// once drawn; below 128 x 128 its side is cut to the smaller of W and H.
TEST(IntroSquares, DrawsEachSquareFromThreeDrawsInsideTheArea) {
    for (Size size : {Size{640, 480}, Size{100, 60}, Size{60, 100}, Size{128, 128}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        IntroScreen screen(size, "2");
        int smaller = std::min(size.width, size.height);
        for (int tick = 1; tick <= 128; ++tick) {
            // Copied before the tick, so the expected square can be worked out from the same
            // numbers that the tick is about to use.
            DWORD state = randomState;
            // The draw gives a side of 64 to 128. On 100x60 the result is always cut to 60, but
            // the number is still used up, which keeps the later draws in step.
            int side = std::min(nextFrom(state) % 65 + 64, smaller);
            // The + 1 lets the square touch the far edge and keeps the divisor at 1 or more: with
            // a side of 60 on a height of 60, y is always 0.
            int x = nextFrom(state) % (size.width - side + 1);
            int y = nextFrom(state) % (size.height - side + 1);
            ASSERT_EQ(screen.tick(), 1);
            ASSERT_EQ(randomState, state) << "tick " << tick;
            auto drawn = drawingTexts(screen.calls());
            ASSERT_EQ(drawn, std::vector<std::string>{withDc("Rectangle(@," + std::to_string(x) + "," +
                                                                 std::to_string(y) + "," + std::to_string(x + side) +
                                                                 "," + std::to_string(y + side) + ")",
                                                             screen.dc())})
                << "tick " << tick;
            ASSERT_LE(x + side, size.width);
            ASSERT_LE(y + side, size.height);
            // Rectangle leaves out its right and bottom edge, so the last black pixel is at x +
            // side - 1. Two opposite corners and the middle are looked at.
            for (auto [px, py] : {std::pair{x, y}, {x + side - 1, y + side - 1}, {x + side / 2, y + side / 2}})
                ASSERT_EQ(screen.pixel(px, py), 0u) << "tick " << tick << " at " << px << ", " << py;
        }
        // The tick that ends still returns 1; only introActive shows that the effect is over.
        EXPECT_EQ(screen.tick(), 1);
        EXPECT_EQ(IntroState.introActive, 0);
    }
}

// --- Slides ----------------------------------------------------------------------

struct SlideCase {
    int kind;
    Size size;
    // Counted from 1; the ticks before it are run without checks.
    int tick;
    // The copy has to come before the band. With kind 3 on tick 1, a band painted first at rows 0
    // to 3 would be copied down along with the image.
    const char* copy;
    const char* band;
};

// The first tick of every direction (kinds 4 and 6 start at the far edge, not
// at the 0 that introStep holds), and the last, whose copy has a negative
// extent when the size is not a multiple of the step, and 0 when it is.
TEST(IntroSlide, CopiesAndBandsOfTheFirstAndLastTick) {
    // 13369376 is 0x00CC0020 in decimal, the plain source copy. Kind 3 shifts by 4 a tick, so tick
    // 88 copies from 348 to 352 with a height of 350 - 352 = -2. Kind 5 shifts by 8, and tick 81
    // on a width of 644 gives 644 - 648 = -4. Kinds 4 and 6 keep their source at 4 or 8 and only
    // the extent shrinks.
    const SlideCase cases[] = {
        {3, {640, 350}, 1, "BitBlt(@,0,4,640,346,@,0,0,13369376)", "Rectangle(@,0,0,640,4)"},
        {3, {640, 350}, 88, "BitBlt(@,0,352,640,-2,@,0,348,13369376)", "Rectangle(@,0,348,640,352)"},
        {4, {640, 350}, 1, "BitBlt(@,0,0,640,346,@,0,4,13369376)", "Rectangle(@,0,346,640,350)"},
        {4, {640, 350}, 88, "BitBlt(@,0,0,640,-2,@,0,4,13369376)", "Rectangle(@,0,-2,640,2)"},
        {5, {644, 350}, 1, "BitBlt(@,8,0,636,350,@,0,0,13369376)", "Rectangle(@,0,0,8,350)"},
        {5, {644, 350}, 81, "BitBlt(@,648,0,-4,350,@,640,0,13369376)", "Rectangle(@,640,0,648,350)"},
        {6, {644, 350}, 1, "BitBlt(@,0,0,636,350,@,8,0,13369376)", "Rectangle(@,636,0,644,350)"},
        {6, {644, 350}, 81, "BitBlt(@,0,0,-4,350,@,8,0,13369376)", "Rectangle(@,-4,0,4,350)"},
        {3, {640, 480}, 120, "BitBlt(@,0,480,640,0,@,0,476,13369376)", "Rectangle(@,0,476,640,480)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " tick " + std::to_string(c.tick));
        IntroScreen screen(c.size, std::to_string(c.kind));
        for (int tick = 1; tick < c.tick; ++tick) screen.tick();
        ASSERT_EQ(screen.tick(), 1);
        EXPECT_EQ(drawingTexts(screen.calls()),
                  (std::vector<std::string>{withDc(c.copy, screen.dc()), withDc(c.band, screen.dc())}));
        EXPECT_EQ(IntroState.introStarted, 1);
        EXPECT_EQ(screen.tick(), 1);
        // The cases on tick 1 go on after one more tick. The others were on their last drawing
        // tick, so the next one ends the intro.
        EXPECT_EQ(IntroState.introActive, c.tick == 1 ? 1 : 0);
    }
}

TEST(IntroSlide, ShiftsTheImageAndBlackensWhatItUncovers) {
    // 16x16 divides evenly by both steps, 16x14 has an uneven height, 20x16 an uneven width, and
    // 21x13 both.
    for (Size size : {Size{16, 16}, Size{16, 14}, Size{20, 16}, Size{21, 13}}) {
        for (int kind = 3; kind <= 6; ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " on " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            IntroScreen screen(size, std::to_string(kind));
            int w = size.width, h = size.height;
            for (int k = 1; k <= drawingTicksOfKind(kind, w, h); ++k) {
                ASSERT_EQ(screen.tick(), 1);
                // The shifts add up, so after tick k a pixel shows the desktop from 4 * k rows or
                // 8 * k columns away. On the last tick the black covers everything, even where the
                // copy had a negative extent: 14 rows take four ticks, or 16 rows of shift.
                auto expected = [&](int x, int y) -> uint32_t {
                    switch (kind) {
                        case 3: return y < 4 * k ? 0u : desktopPixel(x, y - 4 * k);
                        case 4: return y >= h - 4 * k ? 0u : desktopPixel(x, y + 4 * k);
                        case 5: return x < 8 * k ? 0u : desktopPixel(x - 8 * k, y);
                        default: return x >= w - 8 * k ? 0u : desktopPixel(x + 8 * k, y);
                    }
                };
                ASSERT_TRUE(screen.screenIs(expected)) << "after tick " << k;
            }
        }
    }
}

// --- Blocks ----------------------------------------------------------------------

uint32_t combine(uint32_t rop, uint32_t source, uint32_t destination) {
    switch (rop) {
        case 0x008800C6: return source & destination;
        case 0x00660046: return source ^ destination;
        // The brush takes part in this operation. White has all 24 colour bits set, so the source
        // passes through and the destination plays no role.
        case 0x00C000CA: return source & 0xFFFFFF;  // the fresh DC's white brush
        default: return source;
    }
}

// 127 blits from five draws each, with the kind's raster operation; every
// block reads the screen as it was before the blit. At 100 x 60 the side is
// cut to 60 and the draws stay five.
TEST(IntroBlocks, MakeOneHundredTwentySevenBlitsFromFiveDrawsEach) {
    // Indexed by kind - 7, so the order of the values must follow the kinds.
    const uint32_t rops[] = {0x00CC0020, 0x008800C6, 0x00660046, 0x00C000CA};
    for (Size size : {Size{640, 480}, Size{100, 60}}) {
        // The large screen is checked by its call text alone; comparing its 307200 pixels on each
        // of 127 ticks is left out.
        bool checkPixels = size.width <= 100;
        for (int kind = 7; kind <= 10; ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " on " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            IntroScreen screen(size, std::to_string(kind));
            int smaller = std::min(size.width, size.height);
            int blits = 0;
            for (int tick = 1; tick <= 128; ++tick) {
                DWORD state = randomState;
                // Source and destination may overlap, so the expected pixels must come from a copy
                // made before the blit.
                auto before = checkPixels ? screen.snapshot() : std::vector<uint32_t>{};
                ASSERT_EQ(screen.tick(), 1);
                auto drawn = drawingTexts(screen.calls());
                // The tick that ends must not use up random numbers either.
                if (tick == 128) {
                    EXPECT_TRUE(drawn.empty());
                    EXPECT_EQ(randomState, state);
                    break;
                }
                // The order is side, source x and y, then destination x and y. On 100x60 the side
                // is 60, so both x values lie between 0 and 40 and both y values are 0.
                int side = std::min(nextFrom(state) % 65 + 64, smaller);
                int sx = nextFrom(state) % (size.width - side + 1);
                int sy = nextFrom(state) % (size.height - side + 1);
                int dx = nextFrom(state) % (size.width - side + 1);
                int dy = nextFrom(state) % (size.height - side + 1);
                ASSERT_EQ(randomState, state) << "tick " << tick;
                std::string expected = "BitBlt(@," + std::to_string(dx) + "," + std::to_string(dy) + "," +
                                       std::to_string(side) + "," + std::to_string(side) + ",@," + std::to_string(sx) +
                                       "," + std::to_string(sy) + "," + std::to_string(rops[kind - 7]) + ")";
                ASSERT_EQ(drawn, std::vector<std::string>{withDc(expected, screen.dc())}) << "tick " << tick;
                ++blits;
                if (!checkPixels) continue;
                auto at = [&](int x, int y) { return before[size_t(y) * size.width + x]; };
                ASSERT_TRUE(screen.screenIs([&](int x, int y) {
                    // Pixels outside the destination stay as they were; inside, each one is
                    // combined with the source pixel at the same offset within the block.
                    if (x < dx || x >= dx + side || y < dy || y >= dy + side) return at(x, y);
                    return combine(rops[kind - 7], at(sx + x - dx, sy + y - dy), at(x, y));
                })) << "after tick "
                    << tick;
            }
            EXPECT_EQ(blits, 127);
        }
    }
}

TEST(IntroBlocksAndSquares, EndOnTheirFirstCallOnAnEmptyArea) {
    for (RECT area : {RECT{0, 0, 0, 60}, RECT{0, 0, 100, 0}, RECT{0, 0, 0, 0}}) {
        IntroScreen screen({100, 60});
        HDC dc = GetDC(screen.window());
        for (int kind : {2, 7, 10}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " on " + std::to_string(area.right) + "x" +
                         std::to_string(area.bottom));
            // The effects are called directly here, without the driver, so the test sets the state
            // of a first call itself. introActive starts at 1 so that the change to 0 can be seen.
            IntroState.introActive = 1;
            IntroState.introStep = 0;
            DWORD state = randomState;
            // Drops the calls of GetDC and of the previous kind, so the trace must stay empty for
            // this one.
            screen.platform().trace().clearLines();
            if (kind == 2)
                IntroSquares(&area, dc);
            else
                IntroBlocks(short(kind - 7), &area, dc);
            EXPECT_EQ(IntroState.introActive, 0);
            EXPECT_EQ(randomState, state);
            EXPECT_TRUE(screen.platform().trace().lines().empty());
        }
        ReleaseDC(screen.window(), dc);
    }
}

// --- Zoom-out --------------------------------------------------------------------

TEST(IntroZoomOut, ShrinksTheImageInsideAGrowingBlackFrame) {
    Size size{640, 480};
    IntroScreen screen(size, "11");
    ASSERT_EQ(screen.tick(), 1);
    // The target is inset by 32 on every side: 639 - 64 = 575 and 479 - 64 = 415.
    std::vector<std::string> expected{withDc("StretchBlt(@,32,32,575,415,@,0,0,639,479,13369376)", screen.dc())};
    // Thirty-two outlines, each one pixel further in, make up the black frame around the shrunk
    // image.
    for (int i = 0; i < 32; ++i)
        expected.push_back(withDc("Rectangle(@," + std::to_string(i) + "," + std::to_string(i) + "," +
                                      std::to_string(640 - i) + "," + std::to_string(480 - i) + ")",
                                  screen.dc()));
    EXPECT_EQ(drawingTexts(screen.calls()), expected);
    // The pattern has a red bit everywhere, so no shrunk pixel turns black.
    EXPECT_TRUE(screen.screenIs([&](int x, int y) {
        // Colours after shrinking are not predicted. A pixel with the red bit is expected to be
        // itself, and one without it is compared with a value it cannot have, so this only proves
        // that the inside did not turn black.
        uint32_t p = screen.pixel(x, y);
        return inset(x, y, size) < 32 ? 0u : (p & 0x400000 ? p : 0x400000u);
    }));

    ASSERT_EQ(screen.tick(), 1);
    auto second = drawingTexts(screen.calls());
    ASSERT_EQ(second.size(), 33u);
    // The source is the previous tick's target, so the image is shrunk again from what is on the
    // screen. The outlines go on at inset 32 and stop at 63.
    EXPECT_EQ(second[0], withDc("StretchBlt(@,64,64,511,351,@,32,32,575,415,13369376)", screen.dc()));
    EXPECT_EQ(second[1], withDc("Rectangle(@,32,32,608,448)", screen.dc()));
    EXPECT_EQ(second[32], withDc("Rectangle(@,63,63,577,417)", screen.dc()));
    EXPECT_TRUE(screen.screenIs([&](int x, int y) {
        uint32_t p = screen.pixel(x, y);
        return inset(x, y, size) < 64 ? 0u : (p & 0x400000 ? p : 0x400000u);
    }));
}

// --- Melt ------------------------------------------------------------------------

// Every strip moves down by its shift with black above it; a strip can be
// empty, and one can reach the right edge.
TEST(IntroMelt, MovesThreeHundredEightyFourStripsDown) {
    Size size{32, 24};
    IntroScreen screen(size, "12");
    int strips = 0, empty = 0, reachingRight = 0;
    for (int tick = 1; tick <= 384; ++tick) {
        DWORD state = randomState;
        // The shift is 1 to 8 rows. Each end is drawn from 0 to the width inclusive, so 32 is
        // possible here and means the right edge; the two ends are then put in order.
        int shift = nextFrom(state) % 8 + 1;
        int a = nextFrom(state) % (size.width + 1);
        int b = nextFrom(state) % (size.width + 1);
        int x1 = std::min(a, b), x2 = std::max(a, b);
        auto before = screen.snapshot();
        ASSERT_EQ(screen.tick(), 1);
        ASSERT_EQ(randomState, state);
        // The copy is shorter by the shift, so the lowest rows of the strip drop off the screen
        // instead of being copied past it.
        std::string copy = "BitBlt(@," + std::to_string(x1) + "," + std::to_string(shift) + "," +
                           std::to_string(x2 - x1) + "," + std::to_string(size.height - shift) + ",@," +
                           std::to_string(x1) + ",0,13369376)";
        std::string band = "Rectangle(@," + std::to_string(x1) + ",0," + std::to_string(x2) + "," +
                           std::to_string(shift) + ")";
        ASSERT_EQ(drawingTexts(screen.calls()),
                  (std::vector<std::string>{withDc(copy, screen.dc()), withDc(band, screen.dc())}))
            << "tick " << tick;
        ASSERT_TRUE(screen.screenIs([&](int x, int y) {
            if (x < x1 || x >= x2) return before[size_t(y) * size.width + x];
            return y < shift ? 0u : before[size_t(y - shift) * size.width + x];
        })) << "after tick "
            << tick;
        ++strips;
        // Each comparison adds 1 when it holds.
        empty += x1 == x2;
        reachingRight += x2 == size.width;
    }
    EXPECT_EQ(strips, 384);
    // Makes sure the run really met both edge cases. With 33 possible values for each end, about
    // 384 / 33, or 11 to 12, empty strips can be expected.
    EXPECT_GT(empty, 0);
    EXPECT_GT(reachingRight, 0);
    // Melting alone does not promise a black screen; the fill on tick 385 does.
    EXPECT_EQ(screen.tick(), 1);
    EXPECT_EQ(IntroState.introActive, 0);
    EXPECT_TRUE(screen.screenIsBlack());
}

}  // namespace
}  // namespace velquin::testing
