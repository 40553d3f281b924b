// Small-surface pixel tests of GDI: a fresh platform with a screen of a few
// pixels, a DC on all of it, and comparisons that name the first wrong pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gdi/Gdi.h"
#include "gdi/Surface.h"
#include "support/TestPlatform.h"

namespace velquin::testing {

using Pixels = std::vector<uint32_t>;

class GdiTest : public ::testing::Test {
protected:
    explicit GdiTest(Size size = {16, 16}, PlatformConfig config = {}) : test_(size, std::move(config)) {
        dc = gdi().createDC({0, 0}, {screen().bounds()});
    }

    gdi::Gdi& gdi() { return test_.platform().gdi(); }
    gdi::Surface& screen() { return test_.platform().screen(); }
    int width() { return screen().width(); }
    int height() { return screen().height(); }

    // Every pixel different, and none black or white.
    void fillPattern();
    void fill(uint32_t color);
    Pixels snapshot();
    void restore(const Pixels& pixels);

    // The screen compared with expected; the message names the first pixel
    // that differs, what it holds and what it should.
    ::testing::AssertionResult screenIs(const Pixels& expected);

    // One string a row; each character stands for the colour the legend gives.
    Pixels art(std::initializer_list<std::string> rows, const std::map<char, uint32_t>& legend);

    // The DC with a pen or brush of this colour selected in place of the current.
    void usePen(uint32_t color);
    void useBrush(uint32_t color);
    void useHollowBrush();

    HDC dc;

private:
    TestPlatform test_;
};

}  // namespace velquin::testing
