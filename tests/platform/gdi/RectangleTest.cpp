// FillRect and Rectangle on an 8 x 6 screen, pixel by pixel.
#include "PixelTest.h"

namespace velquin::testing {
namespace {

// Sets up the small screen and the three colours, all different, so that a picture of characters
// tells apart what the pen drew, what the brush filled and what was left alone.
class RectangleTest : public GdiTest {
protected:
    RectangleTest() : GdiTest({8, 6}) {}
    static constexpr uint32_t kPen = 0xFF0000;
    static constexpr uint32_t kBrush = 0x00FF00;
    static constexpr uint32_t kGround = 0x123456;
    const std::map<char, uint32_t> legend{{'.', kGround}, {'p', kPen}, {'b', kBrush}};
};

enum class PenKind { Solid, Null };
enum class BrushKind { Solid, Hollow };

// The corners are given to Rectangle just as they stand here, in reverse order or off the screen
// too.
struct RectangleCase {
    const char* name;
    int left, top, right, bottom;
    PenKind pen;
    BrushKind brush;
    // The strings live as long as the case that was initialized with them. A copy of a case that
    // outlives the original would refer to destroyed strings, so the loop takes each case by
    // reference.
    std::initializer_list<std::string> expected;
};

TEST_F(RectangleTest, OutlineWithThePenInsideWithTheBrush) {
    // Right and bottom are excluded: corners (1, 1) and (6, 5) give an outline over columns 1 to 5
    // and rows 1 to 4, with the brush inside it. The null pen takes one more column and row away,
    // leaving columns 1 to 4 and rows 1 to 3. In the case partly off the screen, columns -2 to 2
    // and rows 3 to 8 are meant, so only the top edge, the right edge and some of the inside can
    // be seen.
    const RectangleCase cases[] = {
        {"outline and inside",
         1,
         1,
         6,
         5,
         PenKind::Solid,
         BrushKind::Solid,
         {"........", ".ppppp..", ".pbbbp..", ".pbbbp..", ".ppppp..", "........"}},
        {"corners in reverse order",
         6,
         5,
         1,
         1,
         PenKind::Solid,
         BrushKind::Solid,
         {"........", ".ppppp..", ".pbbbp..", ".pbbbp..", ".ppppp..", "........"}},
        {"hollow brush leaves the inside",
         1,
         1,
         6,
         5,
         PenKind::Solid,
         BrushKind::Hollow,
         {"........", ".ppppp..", ".p...p..", ".p...p..", ".ppppp..", "........"}},
        {"null pen: one smaller, all brush",
         1,
         1,
         6,
         5,
         PenKind::Null,
         BrushKind::Solid,
         {"........", ".bbbb...", ".bbbb...", ".bbbb...", "........", "........"}},
        {"null pen and hollow brush draw nothing",
         1,
         1,
         6,
         5,
         PenKind::Null,
         BrushKind::Hollow,
         {"........", "........", "........", "........", "........", "........"}},
        {"one column wide",
         2,
         1,
         3,
         4,
         PenKind::Solid,
         BrushKind::Solid,
         {"........", "..p.....", "..p.....", "..p.....", "........", "........"}},
        {"two by two is all outline",
         2,
         2,
         4,
         4,
         PenKind::Solid,
         BrushKind::Solid,
         {"........", "........", "..pp....", "..pp....", "........", "........"}},
        {"width zero draws nothing",
         3,
         1,
         3,
         5,
         PenKind::Solid,
         BrushKind::Solid,
         {"........", "........", "........", "........", "........", "........"}},
        {"height zero draws nothing",
         1,
         2,
         6,
         2,
         PenKind::Solid,
         BrushKind::Solid,
         {"........", "........", "........", "........", "........", "........"}},
        {"partly off the screen",
         -2,
         3,
         3,
         9,
         PenKind::Solid,
         BrushKind::Solid,
         {"........", "........", "........", "ppp.....", "bbp.....", "bbp....."}},
        {"wholly off the screen",
         9,
         0,
         12,
         4,
         PenKind::Solid,
         BrushKind::Solid,
         {"........", "........", "........", "........", "........", "........"}},
    };
    for (const RectangleCase& c : cases) {
        SCOPED_TRACE(c.name);
        fill(kGround);
        // A new DC for each case, so no pen or brush of the case before is still selected.
        HDC context = gdi().createDC({0, 0}, {screen().bounds()});
        HPEN pen = c.pen == PenKind::Solid ? CreatePen(PS_SOLID, 1, gdi::Surface::toColorRef(kPen))
                                           : CreatePen(PS_NULL, 1, 0);
        // Solid and hollow brushes ignore the hatch, and a hollow one the colour as well, so
        // neither may show in the picture.
        const LOGBRUSH description{c.brush == BrushKind::Solid ? UINT(BS_SOLID) : UINT(BS_HOLLOW),
                                   gdi::Surface::toColorRef(kBrush), HS_CROSS};
        HBRUSH brush = CreateBrushIndirect(&description);
        SelectObject(context, pen);
        SelectObject(context, brush);
        // Success is expected also where nothing is drawn, as with a width of zero.
        EXPECT_TRUE(Rectangle(context, short(c.left), short(c.top), short(c.right), short(c.bottom)));
        EXPECT_TRUE(screenIs(art(c.expected, legend)));
        // The pen and the brush are still selected in the DC, so it is released before they are
        // deleted.
        gdi().releaseDC(context);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

TEST_F(RectangleTest, FillRectExcludesRightAndBottomAndSkipsEmptyOrInvertedRectangles) {
    struct FillCase {
        const char* name;
        RECT rect;
        bool hollow;
        std::initializer_list<std::string> expected;
    };
    // The rectangle from (1, 1) to (4, 3) fills columns 1 to 3 and rows 1 and 2. Corners in
    // reverse order paint nothing here, whereas Rectangle puts them in order and draws.
    const FillCase cases[] = {
        {"ordinary", {1, 1, 4, 3}, false, {"........", ".bbb....", ".bbb....", "........", "........", "........"}},
        {"whole screen and beyond",
         {-5, -5, 30, 30},
         false,
         {"bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb"}},
        {"inverted", {4, 3, 1, 1}, false, {"........", "........", "........", "........", "........", "........"}},
        {"empty", {2, 2, 2, 5}, false, {"........", "........", "........", "........", "........", "........"}},
        {"hollow brush", {1, 1, 4, 3}, true, {"........", "........", "........", "........", "........", "........"}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        fill(kGround);
        HBRUSH brush = c.hollow ? HBRUSH(GetStockObject(NULL_BRUSH))
                                : CreateSolidBrush(gdi::Surface::toColorRef(kBrush));
        // The result is 1 even when the rectangle is empty, inverted or filled with the hollow
        // brush; it does not tell whether a pixel changed.
        EXPECT_EQ(FillRect(dc, &c.rect, brush), 1);
        EXPECT_TRUE(screenIs(art(c.expected, legend)));
        // In the hollow case this is handed a stock brush, which survives deletion.
        DeleteObject(brush);
    }
    // Zero is kept for handles of the wrong kind: one that is no DC, and a pen given as the brush.
    EXPECT_EQ(FillRect(HDC(0x7777), &cases[0].rect, HBRUSH(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(FillRect(dc, &cases[0].rect, HBRUSH(GetStockObject(BLACK_PEN))), 0) << "a pen is not a brush";
}

TEST_F(RectangleTest, StockBrushesHaveTheirGreys) {
    // Red, green and blue are equal in each of these, so the byte order of COLORREF plays no part.
    const std::pair<short, COLORREF> stock[] = {{WHITE_BRUSH, RGB(255, 255, 255)},
                                                {LTGRAY_BRUSH, RGB(192, 192, 192)},
                                                {GRAY_BRUSH, RGB(128, 128, 128)},
                                                {DKGRAY_BRUSH, RGB(64, 64, 64)},
                                                {BLACK_BRUSH, RGB(0, 0, 0)}};
    for (auto [index, color] : stock) {
        // The rectangle covers the whole 8 x 6 screen, and neighbours in the list differ, so a
        // fill that did nothing would leave the colour of the brush before it.
        const RECT all{0, 0, 8, 6};
        FillRect(dc, &all, HBRUSH(GetStockObject(index)));
        EXPECT_EQ(GetPixel(dc, 3, 3), color) << "stock brush " << index;
    }
}

}  // namespace
}  // namespace velquin::testing
