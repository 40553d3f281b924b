/*
 * Checks how a display's width in pixels and millimetres gives a whole scaling factor, and how
 * that factor gives the size of the program's screen. A width of 0 mm counts as unknown, and then
 * the pixel count alone decides, changing from 1 to 2 at 3200.
 */
#include "display/shared/PixelDensity.h"

#include <gtest/gtest.h>

namespace velquin::shared {
namespace {

TEST(PixelDensity, TheFactorIsTheDotsPerInchOver96RoundedAndAtLeastOne) {
    struct Case {
        int pixels;
        std::optional<int> millimetres;
        int factor;
    } cases[] = {
        {1920, 508, 1},           // 96 dpi
        {3840, 508, 2},           // 192
        {3840, 339, 3},           // 288
        {2560, 451, 2},           // 144: 1.5 rounds up
        {2560, 474, 1},           // 137: 1.43 rounds down
        {1024, 600, 1},           // 43: below 96, still 1
        {3840, std::nullopt, 2},  // no size known: wide enough for 2
        {3200, 0, 2},
        {3199, 0, 1},
        {1920, std::nullopt, 1},
    };
    // For example, 508 mm are 20 inches, so 3840 pixels give 192 dpi and factor 2.
    for (const Case& c : cases) {
        EXPECT_EQ(densityFactor(c.pixels, c.millimetres), c.factor)
            << c.pixels << " pixels on " << (c.millimetres ? std::to_string(*c.millimetres) + " mm" : "no size");
    }
    EXPECT_EQ(screenForFactor({3840, 2160}, 2), (Size{1920, 1080}));
    EXPECT_EQ(screenForFactor({3841, 2161}, 2), (Size{1920, 1080})) << "the rest goes to the bars";
    EXPECT_EQ(screenForFactor({1024, 768}, 1), (Size{1024, 768}));
}

}  // namespace
}  // namespace velquin::shared
