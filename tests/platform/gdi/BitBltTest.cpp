// BitBlt: the raster operations as truth tables, overlapping copies inside
// one DC, negative extents and source pixels off the screen.
#include "PixelTest.h"

namespace velquin::testing {
namespace {

using BitBltTest = GdiTest;

// The truth table applied bit by bit, as the platform defines it.
uint32_t byTable(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
    // The table is the third byte of the code, and its bit number p * 4 + s * 2 + d holds the
    // result for those three input bits. SRCCOPY has 0xCC, where bits 2, 3, 6 and 7 are set:
    // exactly the indexes with s = 1, so the source comes out. Only the 24 colour bits are
    // computed, and the top byte stays 0.
    const int table = int(rop >> 16) & 0xFF;
    uint32_t result = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const int index = int((p >> bit) & 1) << 2 | int((s >> bit) & 1) << 1 | int((d >> bit) & 1);
        result |= uint32_t((table >> index) & 1) << bit;
    }
    return result;
}

TEST_F(BitBltTest, EveryRasterOperationIsItsTruthTableOverPatternSourceAndDestination) {
    const DWORD operations[] = {SRCCOPY,
                                SRCAND,
                                SRCINVERT,
                                MERGECOPY,
                                SRCPAINT,
                                PATCOPY,
                                BLACKNESS,
                                WHITENESS,
                                0x00550009 /* DSTINVERT */,
                                0x00330008 /* NOTSRCCOPY */,
                                0x005A0049 /* PATINVERT */,
                                0x00BB0226 /* MERGEPAINT */,
                                0x00B8074A,
                                0x00E20746,
                                0x00010289,
                                0x006900C5};
    const uint32_t brush = 0x5AC30F;
    useBrush(brush);
    // Each operation starts from a freshly filled screen, because the blit before it has changed
    // the destination.
    for (DWORD rop : operations) {
        SCOPED_TRACE(::testing::Message() << "raster operation 0x" << std::hex << rop);
        fillPattern();
        // The destination gets a different pattern than the source below it.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                screen().at(8 + x, y) = (0xF0F0F0u ^ (uint32_t(x * 37 + y * 91) * 0x010305u)) & 0xFFFFFF;
        // Taken after the destination got its own pattern, so that before holds both inputs of the
        // operation.
        const Pixels before = snapshot();
        Pixels expected = before;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // The destination covers columns 8 to 11 of rows 0 to 3, the source columns 2 to 5
                // of rows 9 to 12. They share no pixel, so the order of copying plays no part
                // here.
                const size_t d = size_t(y * width() + 8 + x);
                const size_t s = size_t((y + 9) * width() + 2 + x);
                expected[d] = byTable(rop, brush, before[s], before[d]);
            }
        EXPECT_TRUE(BitBlt(dc, 8, 0, 4, 4, dc, 2, 9, rop));
        EXPECT_TRUE(screenIs(expected));
    }
}

TEST_F(BitBltTest, MergeCopyWithTheDefaultWhiteBrushLeavesTheSource) {
    fillPattern();
    const Pixels before = snapshot();
    // A new DC, so that no brush selected elsewhere takes part. MERGECOPY is pattern AND source,
    // and with the white brush's bits all 1 the source passes unchanged.
    HDC fresh = gdi().createDC({0, 0}, {screen().bounds()});
    EXPECT_TRUE(BitBlt(fresh, 0, 0, 5, 5, fresh, 8, 8, MERGECOPY));
    Pixels expected = before;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) expected[size_t(y * width() + x)] = before[size_t((y + 8) * width() + x + 8)];
    EXPECT_TRUE(screenIs(expected));
}

TEST_F(BitBltTest, AnOverlappingCopyReadsEverySourcePixelBeforeItIsOverwritten) {
    const DWORD operations[] = {SRCCOPY, SRCINVERT, SRCAND};
    // The nine shifts cover every direction a copy can overlap itself in, and 0, 0 where it lies
    // exactly on itself. Shifted right by 1, a row copied from left to right would read pixels it
    // has just written; shifted down by 1, the same holds for rows copied from the top.
    for (DWORD rop : operations)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                SCOPED_TRACE(::testing::Message()
                             << "rop 0x" << std::hex << rop << std::dec << " shifted by " << dx << ", " << dy);
                fillPattern();
                const Pixels before = snapshot();
                // Source 2..13 moved by dx, dy: destination and source overlap.
                EXPECT_TRUE(BitBlt(dc, short(2 + dx), short(2 + dy), 12, 12, dc, 2, 2, rop));
                Pixels expected = before;
                for (int y = 0; y < 12; ++y)
                    for (int x = 0; x < 12; ++x) {
                        const size_t d = size_t((y + 2 + dy) * width() + x + 2 + dx);
                        const size_t s = size_t((y + 2) * width() + x + 2);
                        // Both inputs come from the snapshot, which is what a copy through a
                        // separate buffer would give. The pattern is arbitrary, as none of the
                        // three operations depends on it.
                        expected[d] = byTable(rop, 0xFFFFFF, before[s], before[d]);
                    }
                EXPECT_TRUE(screenIs(expected));
            }
}

TEST_F(BitBltTest, FullWidthSlidesMoveTheWholeImage) {
    struct Slide {
        const char* name;
        int x, y, w, h, sourceX, sourceY;
    };
    // Rows moved at full width lie in memory without gaps, while those of 15 pixels leave a column
    // between them that has to keep its content. The last slide moves two rows down and one column
    // to the left at once.
    const Slide slides[] = {
        {"down by 4", 0, 4, 16, 12, 0, 0},
        {"up by 4", 0, 0, 16, 12, 0, 4},
        {"right by 8", 8, 0, 8, 16, 0, 0},
        {"left by 8", 0, 0, 8, 16, 8, 0},
        {"nearly whole rows, right by 1", 1, 0, 15, 16, 0, 0},
        {"nearly whole rows, up and left by 1", 0, 0, 15, 15, 1, 1},
        {"nearly whole rows, down and right by 1", 1, 1, 15, 15, 0, 0},
        {"nearly whole rows, two rows down", 0, 2, 15, 12, 1, 0},
    };
    for (const Slide& slide : slides) {
        SCOPED_TRACE(slide.name);
        fillPattern();
        const Pixels before = snapshot();
        EXPECT_TRUE(BitBlt(dc, short(slide.x), short(slide.y), short(slide.w), short(slide.h), dc, short(slide.sourceX),
                           short(slide.sourceY), SRCCOPY));
        // Starts from the old screen, so the parts a slide does not cover are checked to be
        // unchanged as well.
        Pixels expected = before;
        for (int y = 0; y < slide.h; ++y)
            for (int x = 0; x < slide.w; ++x)
                expected[size_t((slide.y + y) * width() + slide.x + x)] =
                    before[size_t((slide.sourceY + y) * width() + slide.sourceX + x)];
        EXPECT_TRUE(screenIs(expected));
    }
}

TEST_F(BitBltTest, NegativeOrZeroExtentsCopyNothing) {
    fillPattern();
    const Pixels before = snapshot();
    // A negative extent does not mirror, as it does for StretchBlt. The call still reports
    // success, and so does the one of zero width.
    EXPECT_TRUE(BitBlt(dc, 0, 4, 16, -2, dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dc, 8, 0, -8, 16, dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dc, 8, 0, 0, 16, dc, 0, 0, BLACKNESS));
    EXPECT_TRUE(screenIs(before));
}

TEST_F(BitBltTest, SourcePixelsOffTheScreenReadAsBlack) {
    fillPattern();
    const Pixels before = snapshot();
    // The source starts three columns left of the screen, and its lower rows run past the bottom:
    // on a screen 16 rows high, rows 13 to 15 exist and the other three do not.
    EXPECT_TRUE(BitBlt(dc, 0, 0, 6, 6, dc, -3, 13, SRCCOPY));
    Pixels expected = before;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const int sx = x - 3, sy = y + 13;
            // Two of the four edges are enough, since sx is at most 2 and sy at least 13. Pixels
            // off the screen are written as 0; the destination does not keep its old ones.
            const bool on = sx >= 0 && sy < height();
            expected[size_t(y * width() + x)] = on ? before[size_t(sy * width() + sx)] : 0;
        }
    EXPECT_TRUE(screenIs(expected));
}

TEST_F(BitBltTest, PatternOperationsWithTheHollowBrushDrawNothingAndBadDcsFail) {
    fillPattern();
    const Pixels before = snapshot();
    useHollowBrush();
    // PATCOPY does not use the source, so an empty source DC is accepted. The hollow brush offers
    // no pattern, and the call succeeds without drawing.
    EXPECT_TRUE(BitBlt(dc, 0, 0, 8, 8, HDC(), 0, 0, PATCOPY));
    EXPECT_TRUE(BitBlt(dc, 0, 0, 8, 8, dc, 4, 4, MERGECOPY));
    EXPECT_TRUE(screenIs(before));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 8, 8, HDC(0x7777), 0, 0, SRCCOPY)) << "the source DC is needed";
    EXPECT_FALSE(BitBlt(HDC(0x7777), 0, 0, 8, 8, dc, 0, 0, SRCCOPY));
    // An operation without the source needs no source DC.
    EXPECT_TRUE(BitBlt(dc, 0, 0, 2, 2, HDC(), 0, 0, BLACKNESS));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
}

}  // namespace
}  // namespace velquin::testing
