// Text drawn on a small screen with the fonts the system has: a fresh
// platform, a DC on the whole screen over a pattern in which no two pixels
// agree, and comparisons that name the first wrong pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "gdi/Gdi.h"
#include "gdi/Surface.h"
#include "support/TestPlatform.h"
#include "text/FontLibrary.h"
#include "text/TextDrawing.h"

namespace velquin::testing {

using Pixels = std::vector<uint32_t>;

// The ink's colour, which the pattern never holds.
constexpr COLORREF kInk = RGB(0, 0, 0);

class TextTest : public ::testing::Test {
protected:
    explicit TextTest(Size size = {64, 44});

    gdi::Gdi& gdi() { return test_.platform().gdi(); }
    gdi::Surface& screen() { return test_.platform().screen(); }
    text::FontLibrary& fonts() { return test_.platform().fonts(); }
    // "Arial" 8 points, the dialogs' font.
    const text::Font& font();

    void fillPattern();
    Pixels snapshot();
    // The pattern with what draw puts on it, and the pattern back in place.
    template <typename Draw>
    Pixels drawn(Draw&& draw) {
        fillPattern();
        draw();
        Pixels picture = snapshot();
        fillPattern();
        return picture;
    }
    Pixels pattern();

    // Expected and actual compared; the message names the first pixel that differs.
    ::testing::AssertionResult same(const Pixels& actual, const Pixels& expected);
    // Every pixel the pattern's own or the ink.
    ::testing::AssertionResult onlyInk(const Pixels& picture);
    // Whether a pixel of picture is the ink where the pattern was something else.
    bool inked(const Pixels& picture, int x, int y);
    // The smallest rectangle holding every inked pixel.
    Rect inkBounds(const Pixels& picture);

    int width() { return screen().width(); }
    int height() { return screen().height(); }

    HDC dc;

private:
    TestPlatform test_;
};

}  // namespace velquin::testing
