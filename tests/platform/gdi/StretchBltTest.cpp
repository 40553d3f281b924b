// StretchBlt: shrinking combines the dropped rows and columns by the DC's
// stretching mode, column ranges as the platform chose them, mirroring, and
// copies within one DC that overlap.
#include "PixelTest.h"

namespace velquin::testing {
namespace {

struct Stretch {
    const char* name;
    int x, y, w, h, sourceX, sourceY, sourceW, sourceH;
    short mode = BLACKONWHITE;
};

// Declared ahead of the fixture because expectAsTheRule calls it from a template body, where the
// name must already be known.
Pixels stretched(const Pixels& before, int width, int height, const Stretch& s);

class StretchBltTest : public GdiTest {
protected:
    explicit StretchBltTest(Size size = {16, 16}, PlatformConfig config = {}) : GdiTest(size, std::move(config)) {}

    template <size_t N>
    void expectAsTheRule(const Stretch (&cases)[N]) {
        // Source and destination are the same DC, so each case draws the pattern afresh and keeps
        // a snapshot before the call; the rule is then worked out from pixels that the call cannot
        // have changed. The mode stays in the DC from one case to the next, hence the setting of
        // it every time.
        for (const Stretch& s : cases) {
            SCOPED_TRACE(s.name);
            fillPattern();
            const Pixels before = snapshot();
            SetStretchBltMode(dc, s.mode);
            EXPECT_TRUE(StretchBlt(dc, short(s.x), short(s.y), short(s.w), short(s.h), dc, short(s.sourceX),
                                   short(s.sourceY), short(s.sourceW), short(s.sourceH), SRCCOPY));
            EXPECT_TRUE(screenIs(stretched(before, width(), height(), s)));
        }
    }
};

// The rule written out: destination column i takes the source columns from
// floor(i * sw / dw) up to floor((i + 1) * sw / dw), at least one, combined
// by AND (BLACKONWHITE) or OR (WHITEONBLACK), or the first alone
// (COLORONCOLOR); rows likewise; an axis whose extents differ in sign is
// mirrored; off the screen the source is black.
Pixels stretched(const Pixels& before, int width, int height, const Stretch& s) {
    Pixels expected = before;
    const int dw = std::abs(s.w), dh = std::abs(s.h), sw = std::abs(s.sourceW), sh = std::abs(s.sourceH);
    // A negative extent runs left or up from its starting point, which itself lies outside the
    // area: x 12 with width -10 covers columns 2 to 11.
    const int left = std::min(s.x, s.x + s.w), top = std::min(s.y, s.y + s.h);
    const int sourceLeft = std::min(s.sourceX, s.sourceX + s.sourceW);
    const int sourceTop = std::min(s.sourceY, s.sourceY + s.sourceH);
    // Only a difference in sign mirrors. Widths -6 and -9 cancel out, while -10 against 10 turns
    // the image round.
    const bool mirrorX = (s.w < 0) != (s.sourceW < 0), mirrorY = (s.h < 0) != (s.sourceH < 0);
    // 7 columns into 3 give the ranges 0-1, 2-3 and 4-6, with no column left out or used twice.
    // Enlarging 5 into 13, column 1 would get the empty range from 0 to 0, so the end is raised to
    // take column 0. Mirrored, i counts from the far end: of 10 columns, the first takes the range
    // of the tenth.
    auto range = [&](int i, int d, int n, bool mirror) {
        const int k = mirror ? d - 1 - i : i;
        const int first = k * n / d;
        int end = std::max(first + 1, (k + 1) * n / d);
        if (s.mode == COLORONCOLOR) end = first + 1;
        return std::pair{first, end};
    };
    // Reads the snapshot and not the image being built, so overlapping areas cannot disturb the
    // expected result. Black from outside turns a whole ANDed group black but adds nothing to an
    // ORed one.
    auto source = [&](int x, int y) {
        return x >= 0 && x < width && y >= 0 && y < height ? before[size_t(y * width + x)] : 0u;
    };
    for (int j = 0; j < dh; ++j)
        for (int i = 0; i < dw; ++i) {
            const int x = left + i, y = top + j;
            // Clipping comes after the mapping, so the rows cut off still count: with 20 rows into
            // 10 and the top at -3, screen row 0 is j = 3 and takes source rows 6 and 7.
            if (x < 0 || x >= width || y < 0 || y >= height) continue;
            auto [c0, c1] = range(i, dw, sw, mirrorX);
            auto [r0, r1] = range(j, dh, sh, mirrorY);
            // The start value must leave the first pixel as it is: all ones for AND, zero for OR.
            // COLORONCOLOR takes the AND path too, where its single pixel comes through unchanged.
            uint32_t v = s.mode == WHITEONBLACK ? 0u : 0xFFFFFFu;
            for (int r = r0; r < r1; ++r)
                for (int c = c0; c < c1; ++c) {
                    const uint32_t p = source(sourceLeft + c, sourceTop + r);
                    v = s.mode == WHITEONBLACK ? v | p : v & p;
                }
            expected[size_t(y * width + x)] = v;
        }
    return expected;
}

TEST_F(StretchBltTest, ShrinksEnlargesAndMirrorsByTheColumnAndRowRanges) {
    const Stretch cases[] = {
        {"halve, dropped pixels ANDed", 0, 0, 8, 8, 16, 16, 16, 16},
        {"halve, WHITEONBLACK ORs", 0, 0, 8, 8, 16, 16, 16, 16, WHITEONBLACK},
        {"halve, COLORONCOLOR drops", 0, 0, 8, 8, 16, 16, 16, 16, COLORONCOLOR},
        {"7 columns into 3, 5 rows into 2", 1, 1, 3, 2, 20, 20, 7, 5},
        {"shrink by more than two", 2, 2, 4, 3, 10, 3, 21, 13},
        {"enlarge", 16, 16, 13, 11, 0, 0, 5, 3},
        {"enlarge and shrink at once", 0, 16, 12, 4, 3, 2, 4, 12},
        {"mirrored by a negative destination width", 12, 0, -10, 6, 16, 16, 10, 6},
        {"mirrored by a negative source height", 0, 0, 10, 8, 16, 30, 12, -12},
        {"both negative: not mirrored", 12, 12, -6, -6, 30, 30, -9, -9},
        {"source partly off the screen", 0, 0, 12, 12, -6, 26, 16, 16},
        {"destination partly off the screen", 26, -3, 10, 10, 0, 0, 20, 20},
        {"same size is a copy", 3, 3, 9, 9, 17, 4, 9, 9},
    };
    expectAsTheRule(cases);
}

// Zooming in from the middle, 7 rows at row 4 into 16, defeats any single row order. Going down,
// row 8 reads row 7, which is already written; going up, row 5 reads row 6, likewise written.
TEST_F(StretchBltTest, AnOverlappingStretchReadsEverySourcePixelBeforeItIsOverwritten) {
    const Stretch cases[] = {
        {"zoom out: the whole image less a column and a row into the middle", 4, 4, 7, 7, 0, 0, 15, 15},
        {"zoom out, WHITEONBLACK", 4, 4, 7, 7, 0, 0, 15, 15, WHITEONBLACK},
        {"zoom in from the middle", 0, 0, 16, 16, 4, 4, 7, 7},
        {"shrink towards the top", 0, 0, 16, 10, 0, 3, 16, 13},
        {"shrink towards the bottom", 0, 6, 16, 10, 0, 0, 16, 13},
        {"mirror in place", 0, 0, 16, 16, 16, 16, -16, -16},
        {"upside down in place", 0, 16, 16, -16, 0, 0, 16, 16},
    };
    expectAsTheRule(cases);
}

// Rows as wide as a screen's, where the copy works in blocks of 8 or 16
// pixels and a destination row may combine two source rows on the way; with
// each instruction set the processor runs.
PlatformConfig withInstructions(gdi::InstructionSet instructions) {
    PlatformConfig config;
    config.instructionSet = instructions;
    return config;
}

class WideStretchBltTest : public StretchBltTest, public ::testing::WithParamInterface<gdi::InstructionSet> {
protected:
    // GetParam is static and set before the test object is made, so it can be called here although
    // the StretchBltTest base is built first.
    WideStretchBltTest() : StretchBltTest({150, 40}, withInstructions(GetParam())) {}
};

// The names become part of the test names, so nameOf has to give each set a distinct one made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, WideStretchBltTest, ::testing::ValuesIn(gdi::supportedInstructionSets()),
                         [](const auto& info) { return std::string(gdi::nameOf(info.param)); });

TEST_P(WideStretchBltTest, ZoomingOutInPlaceFollowsTheRule) {
    // The order matters: the second case must directly follow the one it repeats, and the third
    // keeps the destination while the source changes. At 150 into 142, 8 columns combine two
    // source columns, the first being column 17, which takes 17 and 18; at 40 into 32, every
    // fourth row combines two.
    const Stretch cases[] = {
        {"zoom out by 4 at each side", 4, 4, 142, 32, 0, 0, 150, 40},
        {"the same again, from the kept plan", 4, 4, 142, 32, 0, 0, 150, 40},
        {"the same area from another source", 4, 4, 142, 32, 1, 0, 149, 40},
        {"zoom out, WHITEONBLACK", 4, 4, 142, 32, 0, 0, 150, 40, WHITEONBLACK},
        {"zoom out, COLORONCOLOR", 4, 4, 142, 32, 0, 0, 150, 40, COLORONCOLOR},
        {"from an odd column into an odd column", 7, 3, 131, 30, 3, 1, 144, 37},
        {"mirrored zoom out", 146, 4, -142, 32, 0, 0, 150, 40},
        {"zoom out of a source partly off the screen", 4, 4, 142, 32, -10, -3, 150, 40},
        {"zoom in", 0, 0, 150, 40, 4, 4, 142, 32},
    };
    expectAsTheRule(cases);
}

TEST_F(StretchBltTest, ShrinkingAgainAndAgainDarkens) {
    fill(0);
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) screen().at(x, y) = (x + y) % 2 ? 0xFFFFFF : 0x808080;
    // Each step reads an area at 0,0 and writes one two pixels smaller at 1,1, the next step's
    // source being two smaller as well. No mode is set, so the DC's initial one applies.
    for (int step = 0; step < 3; ++step)
        StretchBlt(dc, 1, 1, short(width() - 2 - 2 * step), short(height() - 2 - 2 * step), dc, 0, 0,
                   short(width() - 2 * step), short(height() - 2 * step), SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(128, 128, 128)) << "white ANDed with grey";
}

TEST_F(StretchBltTest, RasterOperationsApplyToTheStretchedSource) {
    fillPattern();
    const Pixels before = snapshot();
    const Stretch s{"halve", 0, 0, 8, 8, 16, 16, 16, 16};
    Pixels expected = stretched(before, width(), height(), s);
    // SRCINVERT XORs the stretched source with the old destination. Only the 8 by 8 destination is
    // combined; elsewhere expected already equals before, and the XOR would turn it black.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const size_t i = size_t(y * width() + x);
            expected[i] ^= before[i];
        }
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 8, 8, dc, 16, 16, 16, 16, SRCINVERT));
    EXPECT_TRUE(screenIs(expected));
}

TEST_F(StretchBltTest, ModesAndZeroExtents) {
    // The call returns the mode it replaces, or 0 when it refuses. The refused values 0 and 4 must
    // leave WHITEONBLACK in place.
    EXPECT_EQ(SetStretchBltMode(dc, WHITEONBLACK), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(dc, 0), 0);
    EXPECT_EQ(SetStretchBltMode(dc, 4), 0);
    EXPECT_EQ(GetStretchBltMode(dc), WHITEONBLACK);
    EXPECT_EQ(SetStretchBltMode(HDC(0x7777), BLACKONWHITE), 0);
    fillPattern();
    const Pixels before = snapshot();
    // A zero extent on either side succeeds without drawing, whereas a handle that is no DC fails.
    // The one comparison at the end covers all three calls.
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 0, 8, dc, 0, 0, 8, 8, SRCCOPY));
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 8, 8, dc, 0, 0, 8, 0, SRCCOPY));
    EXPECT_FALSE(StretchBlt(dc, 0, 0, 8, 8, HDC(0x7777), 0, 0, 4, 4, SRCCOPY));
    EXPECT_TRUE(screenIs(before));
}

}  // namespace
}  // namespace velquin::testing
