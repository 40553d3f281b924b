// The object rules: defaults of a fresh DC, stock objects, selection,
// deletion and the counts of live pens and brushes.
#include "PixelTest.h"

namespace velquin::testing {
namespace {

using ObjectsTest = GdiTest;

// The setters return the previous value, so each call both reveals a default and changes it. The
// second round would find the changed values if a release let them pass on to the next DC.
TEST_F(ObjectsTest, FreshDcHoldsTheDefaultsAndForgetsChangesAtRelease) {
    for (int round = 0; round < 2; ++round) {
        HDC fresh = gdi().createDC({0, 0}, {screen().bounds()});
        ASSERT_TRUE(fresh);
        EXPECT_EQ(GetStretchBltMode(fresh), BLACKONWHITE);
        EXPECT_EQ(SetStretchBltMode(fresh, COLORONCOLOR), BLACKONWHITE);
        EXPECT_EQ(SelectObject(fresh, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
        EXPECT_EQ(SelectObject(fresh, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
        EXPECT_TRUE(gdi().releaseDC(fresh));
        // Once released, the handle is dead: a second release fails, the stretch mode reads 0 and
        // selecting returns the null handle.
        EXPECT_FALSE(gdi().releaseDC(fresh));
        EXPECT_EQ(GetStretchBltMode(fresh), 0);
        EXPECT_EQ(SelectObject(fresh, GetStockObject(WHITE_PEN)), HGDIOBJ());
    }
}

TEST_F(ObjectsTest, StockObjectsHaveFixedHandlesAndAreNeverDeleted) {
    const short indices[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH,
                             NULL_BRUSH,  WHITE_PEN,    BLACK_PEN,  NULL_PEN};
    // Collects the handles so far, so that each new one is compared with all before it.
    std::vector<HGDIOBJ> seen;
    for (short index : indices) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_TRUE(stock) << "index " << index;
        EXPECT_EQ(GetStockObject(index), stock);
        for (HGDIOBJ other : seen) EXPECT_FALSE(other == stock) << "index " << index;
        seen.push_back(stock);
        // Deleting a stock object reports success but has no effect, as the selection after it
        // shows. Programs may therefore delete whatever SelectObject() hands back.
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_TRUE(SelectObject(dc, stock)) << "deleted stock object " << index << " no longer selectable";
    }
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    // NULL_PEN is index 8, so 9 lies just past the pens and brushes.
    EXPECT_EQ(GetStockObject(9), HGDIOBJ());
    EXPECT_EQ(GetStockObject(-1), HGDIOBJ());
    // Selected into a DC, a stock object is still "deleted" without harm.
    EXPECT_TRUE(DeleteObject(SelectObject(dc, GetStockObject(BLACK_BRUSH))));
    // Stock objects are not included in the live counts, which cover only objects that were
    // created.
    EXPECT_EQ(gdi().livePens(), 0);
    EXPECT_EQ(gdi().liveBrushes(), 0);
}

// Deletion is refused for as long as a DC holds the object, and works once the old selection is
// put back or the DC is released.
TEST_F(ObjectsTest, AnObjectSelectedIntoALiveDcIsNotDeleted) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    EXPECT_EQ(gdi().livePens(), 1);
    EXPECT_EQ(gdi().liveBrushes(), 1);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(brush));
    // The refused deletions must leave the counts alone as well as the objects.
    EXPECT_EQ(gdi().livePens(), 1);
    EXPECT_EQ(gdi().liveBrushes(), 1);
    // Still usable: the pen draws its colour.
    EXPECT_TRUE(Rectangle(dc, 0, 0, 3, 3));
    // In a 3 x 3 rectangle (0, 0) lies on the border, drawn by the pen, and (1, 1) is the only
    // inner pixel, filled by the brush.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(4, 5, 6));

    // Selecting the old objects back returns ours, which proves they were still selected, and
    // frees them for deletion.
    EXPECT_EQ(SelectObject(dc, oldPen), pen);
    EXPECT_EQ(SelectObject(dc, oldBrush), brush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(pen)) << "a deleted handle is no longer an object";
    EXPECT_EQ(SelectObject(dc, pen), HGDIOBJ());
    EXPECT_EQ(gdi().livePens(), 0);
    EXPECT_EQ(gdi().liveBrushes(), 0);

    // A released DC holds nothing any more.
    HPEN kept = CreatePen(PS_SOLID, 0, 0);
    HDC other = gdi().createDC({0, 0}, {screen().bounds()});
    SelectObject(other, kept);
    // The pen is held by the second DC only; releasing that DC, without selecting another pen
    // first, is enough to let it go.
    EXPECT_FALSE(DeleteObject(kept));
    gdi().releaseDC(other);
    EXPECT_TRUE(DeleteObject(kept));
}

TEST_F(ObjectsTest, SelectObjectRefusesWhatIsNotAnObjectAndKeepsTheSelection) {
    HDC context = gdi().createDC({0, 0}, {screen().bounds()});
    EXPECT_EQ(SelectObject(context, HGDIOBJ(0x7777)), HGDIOBJ());
    EXPECT_EQ(SelectObject(context, HGDIOBJ()), HGDIOBJ());
    EXPECT_EQ(SelectObject(HDC(0x7777), GetStockObject(WHITE_PEN)), HGDIOBJ());
    // A DC handle is not an object.
    EXPECT_EQ(SelectObject(context, HGDIOBJ(context.value)), HGDIOBJ());
    // The returned BLACK_PEN shows that the refused calls above left the default selection in
    // place.
    EXPECT_EQ(SelectObject(context, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
}

TEST_F(ObjectsTest, PensAndBrushesThatCanBeMade) {
    struct PenCase {
        short style;
        short width;
        bool made;
    };
    // Solid pens exist in widths 0 and 1 only, while a null pen draws nothing and so accepts a
    // width of 7 too.
    for (const PenCase& c : {PenCase{PS_SOLID, 0, true}, PenCase{PS_SOLID, 1, true}, PenCase{PS_SOLID, 2, false},
                             PenCase{PS_SOLID, -1, false}, PenCase{PS_NULL, 0, true}, PenCase{PS_NULL, 7, true},
                             PenCase{1 /* dashed */, 1, false}}) {
        HPEN pen = CreatePen(c.style, c.width, RGB(9, 9, 9));
        EXPECT_EQ(bool(pen), c.made) << "style " << c.style << " width " << c.width;
        // Only pens that were made are deleted. The zero counts at the end then show that a
        // refused creation leaves nothing behind.
        if (pen) {
            EXPECT_TRUE(DeleteObject(pen));
        }
    }
    struct BrushCase {
        UINT style;
        bool made;
    };
    for (const BrushCase& c : {BrushCase{BS_SOLID, true}, BrushCase{BS_HOLLOW, true}, BrushCase{2 /* hatched */, false},
                               BrushCase{3 /* pattern */, false}}) {
        // HS_CROSS is set in every case, though the solid and hollow styles ignore the hatch.
        const LOGBRUSH description{c.style, RGB(200, 100, 50), HS_CROSS};
        HBRUSH brush = CreateBrushIndirect(&description);
        EXPECT_EQ(bool(brush), c.made) << "style " << c.style;
        if (brush) {
            EXPECT_TRUE(DeleteObject(brush));
        }
    }
    EXPECT_EQ(gdi().livePens(), 0);
    EXPECT_EQ(gdi().liveBrushes(), 0);
}

// Follows a whole cycle of use as a drawing program repeats it. The order matters: the old brush
// and pen go back into the DC before the deletions, which would otherwise be refused.
TEST_F(ObjectsTest, AThousandTicksOfMakeSelectDrawDeleteLeakNothing) {
    const LOGBRUSH hollow{BS_HOLLOW, 0, HS_CROSS};
    const POINT outline[] = {{1, 1}, {9, 3}, {4, 12}, {1, 1}};
    for (int tick = 0; tick < 1000; ++tick) {
        HDC context = gdi().createDC({0, 0}, {screen().bounds()});
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(tick, 0, 0));
        HBRUSH brush = CreateSolidBrush(0);
        HBRUSH empty = CreateBrushIndirect(&hollow);
        HGDIOBJ oldPen = SelectObject(context, pen);
        HGDIOBJ oldBrush = SelectObject(context, brush);
        Rectangle(context, 2, 2, 8, 8);
        // This hands back the solid brush, already kept in its own variable. The brush to restore
        // later is oldBrush, from the first selection.
        SelectObject(context, empty);
        Polyline(context, outline, 4);
        SelectObject(context, oldBrush);
        SelectObject(context, oldPen);
        // The && stops at the first failure, so later objects would then stay alive and show in
        // the final counts too.
        EXPECT_TRUE(DeleteObject(empty) && DeleteObject(brush) && DeleteObject(pen)) << "tick " << tick;
        gdi().releaseDC(context);
    }
    EXPECT_EQ(gdi().livePens(), 0);
    EXPECT_EQ(gdi().liveBrushes(), 0);
}

TEST_F(ObjectsTest, HandlesComeBackAfterTheSixteenBitSpaceGoesRound) {
    // 70000 is more than the 65536 values of 16 bits, so creation can only go on if handles of
    // deleted objects are used again. Each brush is deleted at once, so the live count stays small
    // throughout.
    for (int i = 0; i < 70000; ++i) {
        HBRUSH brush = gdi().createSolidBrush(0);
        // An ASSERT ends the test at the first failure and spares thousands of repeated messages.
        ASSERT_TRUE(brush) << "made " << i;
        ASSERT_TRUE(gdi().deleteObject(brush));
    }
    EXPECT_EQ(gdi().liveBrushes(), 0);
}

}  // namespace
}  // namespace velquin::testing
