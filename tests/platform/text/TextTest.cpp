/*
 * Gives the text tests a small screen whose background is known pixel by pixel, and the means to
 * judge what was drawn on it. The constructor builds the platform and opens a DC on the whole
 * screen for the tests to draw through. Pictures are copies of the screen, row after row, which
 * the comparisons index by y * width + x, so they must have the screen's size. Taking the pattern
 * repaints the screen, so a drawing has to be copied before it is checked.
 */
#include "TextTest.h"

#include <cstdio>

namespace velquin::testing {

// The DC is made in the body because dc is declared before test_ and would be initialised before
// the platform exists.
TextTest::TextTest(Size size) : test_(size) { dc = gdi().createDC({0, 0}, {screen().bounds()}); }

const text::Font& TextTest::font() {
    const text::Font* found = fonts().find("Arial", 8, false);
    // An exception, because a function that returns a reference cannot use ASSERT; gtest reports
    // it as a failure of the test.
    if (!found) throw std::runtime_error("no font for Arial 8 pt");
    return *found;
}

void TextTest::fillPattern() {
    // On 64 by 44 pixels no byte overflows: the low one is 0x60 + x, the middle one at most 0x40 +
    // 3 * 63 = 253, the high one at most 0x20 + 5 * 43 = 247. Column and row can thus be read from
    // the value, and black does not occur. A wider screen would carry from column 64 on.
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            screen().at(x, y) = 0x204060u + uint32_t(x) * 0x0301u + uint32_t(y) * 0x050000u;
}

Pixels TextTest::snapshot() { return Pixels(screen().data(), screen().data() + width() * height()); }

Pixels TextTest::pattern() {
    fillPattern();
    return snapshot();
}

::testing::AssertionResult TextTest::same(const Pixels& actual, const Pixels& expected) {
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            const size_t i = size_t(y * width() + x);
            if (actual[i] != expected[i]) {
                char text[120];
                std::snprintf(text, sizeof text, "first wrong pixel at (%d, %d) holds 0x%06X, expected 0x%06X", x, y,
                              actual[i], expected[i]);
                return ::testing::AssertionFailure() << text;
            }
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TextTest::onlyInk(const Pixels& picture) {
    const Pixels ground = pattern();
    // The ink is a COLORREF and has to be converted to the surface's own pixel form before
    // comparing.
    const uint32_t ink = gdi::Surface::fromColorRef(kInk);
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            const size_t i = size_t(y * width() + x);
            if (picture[i] != ground[i] && picture[i] != ink) {
                char text[120];
                std::snprintf(text, sizeof text, "pixel (%d, %d) holds 0x%06X, neither the ink nor the background", x,
                              y, picture[i]);
                return ::testing::AssertionFailure() << text;
            }
        }
    return ::testing::AssertionSuccess();
}

bool TextTest::inked(const Pixels& picture, int x, int y) {
    return picture[size_t(y * width() + x)] == gdi::Surface::fromColorRef(kInk);
}

Rect TextTest::inkBounds(const Pixels& picture) {
    // Stays Rect{} when there is no ink. Right and bottom are exclusive, so one pixel gives a
    // rectangle of 1 by 1.
    Rect bounds;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (inked(picture, x, y)) bounds = unite(bounds, {x, y, x + 1, y + 1});
    return bounds;
}

}  // namespace velquin::testing
