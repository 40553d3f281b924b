// Text drawn into rectangles and at points: only ink is set, nothing lands
// outside the clip or the rectangle, mnemonics underline the right character,
// lines are aligned and wrapped as measured.
#include <string>

#include "TextTest.h"

namespace velquin::testing {
namespace {

using text::Align;
using text::TextLayout;

class TextDrawingTest : public TextTest {
protected:
    // Starts from the fresh pattern each time through drawn, so two results can be compared pixel
    // by pixel.
    Pixels textIn(const Rect& box, std::string_view content, TextLayout layout = {}) {
        return drawn([&] { text::drawText(gdi(), dc, font(), box, content, kInk, layout); });
    }
    // The lines drawn one below the other from (x, top), each with drawLine.
    Pixels linesAt(int x, int top, std::initializer_list<std::string_view> lines) {
        return drawn([&] {
            int y = top;
            for (std::string_view line : lines) {
                text::drawLine(gdi(), dc, font(), {x, y}, line, kInk, true);
                // An empty line draws nothing but still moves the next one down, as a blank line
                // in wrapped text must.
                y += font().height();
            }
        });
    }
    // Measured with mnemonics on: a single ampersand before a character adds no width and a
    // doubled one counts once.
    int widthOf(std::string_view line) { return text::lineWidth(font(), line, true); }
};

TEST_F(TextDrawingTest, OnlyInkIsSetAndTheDcClipAndTheRectangleBoundIt) {
    const std::string sample = "&Wg\xC4q| Mj\nOy_";
    // The box is 23 rows high. With lines of 13 rows the second starts at row 16 and would reach
    // row 29, so the box cuts it off at 26.
    const Rect box{4, 3, 28, 26};
    const Pixels whole = textIn({0, 0, width(), height()}, sample);
    EXPECT_TRUE(onlyInk(whole));
    EXPECT_NE(inkBounds(whole), Rect{}) << "some ink at all";

    // The whole screen, one rectangle that cuts into the text, and two that meet at column 9. In
    // the last case the second line is shown in two pieces from row 20 on, which must join without
    // a seam.
    const std::vector<Rect> clips[] = {{screen().bounds()}, {{6, 0, 20, 14}}, {{0, 5, 9, 40}, {9, 20, 64, 44}}};
    for (const auto& clip : clips) {
        SCOPED_TRACE(::testing::Message() << clip.size() << " clip rectangles from " << clip[0].left);
        // The first line starts at the box's corner but is bounded by the screen alone; it
        // supplies the pixels that the clipped picture should show.
        const Pixels unclipped = drawn([&] { text::drawLine(gdi(), dc, font(), {4, 3}, "&Wg\xC4q| Mj", kInk, true); });
        HDC clipped = gdi().createDC({0, 0}, clip);
        const Pixels picture = drawn([&] {
            // Wrapping is off and mnemonics are on, so the text keeps its two lines and whatever
            // passes the box's right edge must be cut there.
            text::drawText(gdi(), clipped, font(), box, sample, kInk, {Align::Left, false, true});
        });
        gdi().releaseDC(clipped);
        // Starts as the bare pattern, so each pixel that is not copied in below has to be
        // untouched in the picture.
        Pixels expected = pattern();
        // The first line as drawLine draws it, where both the clip and the box let it.
        for (const Rect& piece : clip) {
            // Limits the copy to the rows of the first line, 3 up to 3 plus the font's height,
            // since the second line comes from a drawing of its own.
            const Rect open = intersect(intersect(piece, box), {0, 3, width(), 3 + font().height()});
            for (int y = open.top; y < open.bottom; ++y)
                for (int x = open.left; x < open.right; ++x)
                    expected[size_t(y * width() + x)] = unclipped[size_t(y * width() + x)];
        }
        // The second line only where it lies inside both, compared by its own drawing below.
        const Pixels second = drawn([&] {
            text::drawLine(gdi(), dc, font(), {4, 3 + font().height()}, "Oy_", kInk, true);
        });
        for (const Rect& piece : clip) {
            const Rect open = intersect(intersect(piece, box), {0, 3 + font().height(), width(), height()});
            for (int y = open.top; y < open.bottom; ++y)
                for (int x = open.left; x < open.right; ++x)
                    expected[size_t(y * width() + x)] = second[size_t(y * width() + x)];
        }
        EXPECT_TRUE(same(picture, expected));
    }
}

TEST_F(TextDrawingTest, AMnemonicUnderlinesItsCharacterOnTheRowBelowTheBaseline) {
    struct Case {
        std::string_view text;
        std::string_view before;  // what comes before the underlined character, as shown
        std::string_view marked;  // the underlined character; empty for none
    };
    // In "a&&&bc" the first two ampersands show one and the third marks the b. In "abc&" nothing
    // follows the ampersand, so nothing is underlined.
    const Case cases[] = {
        {"&abc", "", "a"}, {"ab&c", "ab", "c"}, {"a&&bc", "", ""}, {"a&&&bc", "a&", "b"}, {"abc&", "", ""},
    };
    // The line's top is at row 2 and the ascent reaches down to the baseline, so this is the first
    // row below it.
    const int row = 2 + font().ascent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Pixels picture = drawn([&] { text::drawLine(gdi(), dc, font(), {3, 2}, c.text, kInk, true); });
        // The text before the mark is given as it appears, so it is measured with mnemonics off;
        // otherwise the ampersand in "a&" would be read as a marker.
        const int from = 3 + text::lineWidth(font(), c.before, false);
        const int to = from + text::lineWidth(font(), c.marked, false);
        // Checks every column, so the underline may be neither longer nor shorter. This works
        // because none of the letters used reaches below the baseline. Without a mark, from equals
        // to and the row must be free of ink.
        for (int x = 0; x < width(); ++x) EXPECT_EQ(inked(picture, x, row), x >= from && x < to) << "column " << x;
    }
}

TEST_F(TextDrawingTest, DoubledAmpersandsDrawOneAndMnemonicsOffDrawThemAll) {
    EXPECT_TRUE(same(drawn([&] {
                         text::drawLine(gdi(), dc, font(), {1, 1}, "a&&b", kInk, true);
                     }),
                     drawn([&] {
                         text::drawLine(gdi(), dc, font(), {1, 1}, "a&b", kInk, false);
                     })));
    // The same through drawText. The last ampersand has no character to mark and is drawn as
    // itself, so both sides show "a&b&".
    EXPECT_TRUE(same(textIn({1, 1, 60, 40}, "a&&b&"), textIn({1, 1, 60, 40}, "a&b&", {Align::Left, true, false})));
    EXPECT_EQ(widthOf("a&&b"), text::lineWidth(font(), "a&b", false));
    EXPECT_EQ(widthOf("&ab"), text::lineWidth(font(), "ab", false));
}

TEST_F(TextDrawingTest, LinesAreAlignedInTheirRectangle) {
    const std::string_view line = "Mi&x";
    const Rect box{5, 4, 57, 30};
    const int free = box.width() - widthOf(line);
    // The half is rounded down, so an odd pixel of free space ends up on the right.
    const std::pair<Align, int> aligns[] = {{Align::Left, 0}, {Align::Center, free / 2}, {Align::Right, free}};
    for (const auto& [align, offset] : aligns) {
        SCOPED_TRACE(int(align));
        EXPECT_TRUE(same(textIn(box, line, {align, true, true}), linesAt(box.left + offset, box.top, {line})));
    }
    // Each line is aligned by its own width, not as a block as wide as the longest line.
    const Pixels twoLines = textIn(box, "ab\nMMM", {Align::Right, true, true});
    const Pixels expected = drawn([&] {
        text::drawLine(gdi(), dc, font(), {box.right - widthOf("ab"), box.top}, "ab", kInk, true);
        text::drawLine(gdi(), dc, font(), {box.right - widthOf("MMM"), box.top + font().height()}, "MMM", kInk, true);
    });
    EXPECT_TRUE(same(twoLines, expected));
}

TEST_F(TextDrawingTest, LinesBreakAtNewLinesAndBeforeTheWordThatWouldNotFit) {
    struct Case {
        std::string_view text;
        int width;
        std::initializer_list<std::string_view> lines;
    };
    // Blanks at a break are dropped, however many, while those inside a line stay. A word wider
    // than the box is cut between characters, but it starts on a new line first: "ab cdefgh" gives
    // ab, cde, fgh. Ampersands take no width, so "x&y" fits where "xy" does.
    const Case cases[] = {
        {"ab cd", widthOf("ab cd"), {"ab cd"}},
        {"ab cd", widthOf("ab cd") - 1, {"ab", "cd"}},
        {"ab  cd ef", widthOf("ab  cd"), {"ab  cd", "ef"}},
        {"ab   cd", widthOf("ab"), {"ab", "cd"}},
        {"ab\ncd", 60, {"ab", "cd"}},
        {"ab\r\ncd", 60, {"ab", "cd"}},
        {"a\n\nb", 60, {"a", "", "b"}},
        {"abcdef", widthOf("abc"), {"abc", "def"}},
        {"ab cdefgh", widthOf("cde"), {"ab", "cde", "fgh"}},
        {"x&yz", widthOf("xy"), {"x&y", "z"}},
        {"WWW", widthOf("W") + 1, {"W", "W", "W"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\" in " << c.width);
        // The box reaches to the bottom of the screen, 43 rows, enough for the three lines of 13
        // that the longest rows need. The width is therefore what decides the result.
        const Rect box{2, 1, 2 + c.width, height()};
        EXPECT_TRUE(same(textIn(box, c.text), linesAt(2, 1, c.lines)));
    }
}

TEST_F(TextDrawingTest, MeasureAgreesWithDraw) {
    struct Case {
        std::string_view text;
        int width;
        TextLayout layout;
    };
    const Case cases[] = {
        {"Seconds &delay", 60, {}},
        {"Seconds &delay", 30, {}},
        {"Seconds delay", 30, {Align::Left, false, true}},
        {"x\ny\n", 60, {Align::Center, true, true}},
        {"", 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Size size = text::measureText(font(), c.width, c.text, c.layout);
        const Rect box{1, 2, 1 + c.width, 2 + 3 * font().height()};
        int used = 0;
        const Pixels picture = drawn([&] { used = text::drawText(gdi(), dc, font(), box, c.text, kInk, c.layout); });
        EXPECT_EQ(used, size.height);
        const Rect ink = inkBounds(picture);
        // The empty text has a height but no ink to compare. The height is checked before this.
        if (ink.empty()) continue;
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.bottom, box.top + size.height);
        // A line that fits is as wide as measured, give or take the ink's side bearings.
        if (size.width <= c.width) {
            EXPECT_LE(ink.width(), size.width + 1);
        }
    }
    // With wrapping off the width given is ignored and the measure may exceed it.
    EXPECT_EQ(text::measureText(font(), 30, "Seconds delay", {Align::Left, false, true}),
              (Size{widthOf("Seconds delay"), font().height()}));
    // An empty text still takes the height of one line.
    EXPECT_EQ(text::measureText(font(), 60, "", {}), (Size{0, font().height()}));
    // Even a width of 0 puts one character on each line, so breaking makes progress and ends.
    EXPECT_EQ(text::measureText(font(), 0, "iii", {}), (Size{widthOf("i"), 3 * font().height()}));
    EXPECT_EQ(text::measureText(font(), 60, "ab\ncde", {}), (Size{widthOf("cde"), 2 * font().height()}));
}

}  // namespace
}  // namespace velquin::testing
