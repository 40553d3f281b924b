// Clipping: whatever a DC draws, inside its visible region the result is
// what an unclipped DC draws, and outside nothing ever changes.
#include <functional>

#include "PixelTest.h"

namespace velquin::testing {
namespace {

class ClipTest : public GdiTest {
protected:
    // 24 x 20 pixels leave room around the clip regions on every side, where a stray write would
    // show.
    ClipTest() : GdiTest({24, 20}) {}
};

const ICONRESOURCE& testIcon() {
    static ICONRESOURCE icon = [] {
        ICONRESOURCE made{1, {}};
        // Gives diagonal stripes, each row shifted by 3, so the transparent part crosses any clip
        // edge: x = 10, y = 2 gives 16, the first transparent value.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) made.pixels[y][x] = BYTE((x + 3 * y) % 20);  // 16 to 19 transparent
        return made;
    }();
    return icon;
}

// Ink in a checkered pattern over 24 x 18 pixels.
gdi::InkMask testInk() {
    static const std::vector<uint8_t> ink = [] {
        std::vector<uint8_t> made(24 * 18);
        // Column plus row makes the checkers, and i / 5 flips them every five pixels, so that the
        // pattern does not simply repeat: pixels 4 and 5 both give 0. The vector is static and so
        // outlives the mask returned.
        for (size_t i = 0; i < made.size(); ++i) made[i] = uint8_t((i % 24 + i / 24 + i / 5) % 2);
        return made;
    }();
    return {24, 18, ink};
}

TEST_F(ClipTest, InsideTheRegionAsUnclippedOutsideNothingChanges) {
    // Some corners lie off the screen, so the line is cut by the screen's edges as well as by the
    // region. The last point closes the outline.
    const POINT outline[] = {{-4, 1}, {17, 3}, {9, 19}, {2, 7}, {30, 12}, {-4, 1}};
    const std::pair<const char*, std::function<void(HDC)>> operations[] = {
        {"FillRect",
         [](HDC c) {
             const RECT r{-1, 1, 15, 30};
             FillRect(c, &r, HBRUSH(GetStockObject(GRAY_BRUSH)));
         }},
        {"Rectangle", [](HDC c) { Rectangle(c, 1, 0, 17, 13); }},
        {"Polyline",
         [&](HDC c) {
             SelectObject(c, GetStockObject(WHITE_PEN));
             Polyline(c, outline, 6);
         }},
        {"BitBlt overlapping, XOR", [](HDC c) { BitBlt(c, 2, 1, 14, 12, c, 0, 0, SRCINVERT); }},
        {"BitBlt sideways", [](HDC c) { BitBlt(c, 0, 3, 18, 6, c, 3, 3, SRCCOPY); }},
        {"BitBlt from off the DC", [](HDC c) { BitBlt(c, 0, 0, 20, 20, c, -5, -5, SRCAND); }},
        {"StretchBlt zoom", [](HDC c) { StretchBlt(c, 3, 3, 12, 10, c, 0, 0, 19, 17, SRCCOPY); }},
        {"StretchBlt mirror", [](HDC c) { StretchBlt(c, 18, 0, -18, 16, c, 0, 0, 18, 16, SRCCOPY); }},
        {"SetPixel",
         [](HDC c) {
             for (short i = -2; i < 22; ++i) SetPixel(c, i, short(i / 2), RGB(1, 2, 3));
         }},
        {"drawIcon", [this](HDC c) { gdi().drawIcon(c, -3, -5, testIcon()); }},
        {"drawInk",
         [this](HDC c) {
             gdi().drawInk(c, {-2, -1}, testInk(), RGB(9, 8, 7));
         }},
        {"drawInk within a limit",
         [this](HDC c) {
             gdi().drawInk(c, {-2, -1}, testInk(), RGB(9, 8, 7), Rect{1, 2, 14, 11});
         }},
        {"fillColor",
         [this](HDC c) {
             gdi().fillColor(c, {-1, 3, 30, 9}, RGB(7, 7, 7));
         }},
    };
    // Operations draw relative to this origin, while regions are given on the screen: the left
    // edge -1 of FillRect lands in column 2.
    const Point origin{3, 2};
    // The second region's rectangles share columns 8 to 11 of rows 7 to 9. An operation run once
    // for each rectangle would apply XOR twice there and differ from the unclipped result.
    const std::pair<const char*, std::vector<Rect>> regions[] = {
        {"sub-rectangle", {{5, 4, 14, 11}}},
        {"two overlapping rectangles", {{4, 3, 12, 10}, {8, 7, 19, 16}}},
    };
    for (const auto& [regionName, region] : regions)
        for (const auto& [operationName, operation] : operations) {
            SCOPED_TRACE(::testing::Message() << operationName << " on " << regionName);
            fillPattern();
            const Pixels ground = snapshot();
            HDC whole = gdi().createDC(origin, {screen().bounds()});
            operation(whole);
            const Pixels unclipped = snapshot();
            gdi().releaseDC(whole);
            // Both runs must start from the same ground, as the blits read what is on the screen.
            // The clip limits writing only: pixels outside it still serve as source, or the
            // clipped copies would differ.
            restore(ground);
            HDC clipped = gdi().createDC(origin, region);
            operation(clipped);
            gdi().releaseDC(clipped);
            Pixels expected = ground;
            for (const Rect& r : region)
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x)
                        expected[size_t(y * width() + x)] = unclipped[size_t(y * width() + x)];
            // Without this, an operation that draws nothing would pass on every region.
            EXPECT_NE(unclipped, ground) << "the operation draws nothing at all";
            EXPECT_TRUE(screenIs(expected));
        }
}

TEST_F(ClipTest, PixelsOutsideTheClipAreInvalid) {
    HDC context = gdi().createDC({3, 2}, {{5, 4, 14, 11}});
    // With the origin {3, 2}, the point 2, 2 is the clip's first pixel 5, 4. Column 1 falls just
    // left of it, and column 11 becomes 14, the exclusive right edge.
    EXPECT_EQ(SetPixel(context, 2, 2, 0x00123456), 0x00123456u);
    EXPECT_EQ(GetPixel(context, 2, 2), 0x00123456u);
    // A COLORREF keeps red in its lowest byte and the screen keeps it in the highest, so 0x123456
    // is stored as 0x563412.
    EXPECT_EQ(screen().at(5, 4), 0x563412u);
    EXPECT_EQ(GetPixel(context, 1, 2), 0xFFFFFFFFu);
    EXPECT_EQ(SetPixel(context, 11, 2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetPixel(context, -100, 5000), 0xFFFFFFFFu);
}

TEST_F(ClipTest, DrawingReportsTheChangedAreaInsideTheClip) {
    (void)screen().takeChanged();
    HDC context = gdi().createDC({3, 2}, {{5, 4, 14, 11}});
    Rectangle(context, -10, -10, 40, 40);
    EXPECT_EQ(screen().takeChanged(), (Rect{5, 4, 14, 11}));
    const POINT line[] = {{3, 3}, {6, 5}};
    Polyline(context, line, 2);
    // takeChanged also starts a new record, so each check sees only the drawing since the last
    // one. The line runs from 6, 5 to 9, 7 on the screen, and the exclusive edges are one further.
    EXPECT_EQ(screen().takeChanged(), (Rect{6, 5, 10, 8}));
    BitBlt(context, 100, 100, 5, 5, context, 0, 0, SRCCOPY);
    EXPECT_TRUE(screen().takeChanged().empty());
    gdi().drawInk(context, {0, 0}, testInk(), RGB(1, 1, 1));
    EXPECT_EQ(screen().takeChanged(), (Rect{5, 4, 14, 11}));
    gdi().drawInk(context, {0, 0}, testInk(), RGB(1, 1, 1), Rect{4, 3, 6, 5});
    // The limit is relative to the origin like the drawing itself: {4, 3, 6, 5} plus {3, 2} gives
    // this area. The next limit starts at column 23, beyond the clip, so nothing is reported.
    EXPECT_EQ(screen().takeChanged(), (Rect{7, 5, 9, 7}));
    gdi().drawInk(context, {0, 0}, testInk(), RGB(1, 1, 1), Rect{20, 3, 26, 5});
    EXPECT_TRUE(screen().takeChanged().empty());
}

}  // namespace
}  // namespace velquin::testing
