// The built-in desktop: the same picture every time, at every size, with
// enough colours and edges for the intro effects to show.
#include <set>

#include "PixelTest.h"
#include "gdi/BuiltinDesktop.h"

namespace velquin::testing {
namespace {

TEST(BuiltinDesktopTest, DrawsTheSamePictureEveryTime) {
    gdi::Surface first(640, 480), second(640, 480);
    gdi::drawBuiltinDesktop(first);
    second.at(5, 5) = 0x123456;
    gdi::drawBuiltinDesktop(second);
    EXPECT_TRUE(std::equal(first.data(), first.data() + 640 * 480, second.data()));
}

TEST(BuiltinDesktopTest, HasManyColoursAndEdgesAndNoBlackBands) {
    gdi::Surface screen(640, 480);
    gdi::drawBuiltinDesktop(screen);
    std::set<uint32_t> colors(screen.data(), screen.data() + 640 * 480);
    EXPECT_GE(colors.size(), 24u);
    // Every band of 32 rows and of 32 columns shows several colours, so that
    // slides, zooms and blocks change something wherever they go.
    for (int band = 0; band < 480; band += 32) {
        std::set<uint32_t> inBand;
        for (int y = band; y < band + 32; ++y)
            for (int x = 0; x < 640; ++x) inBand.insert(screen.at(x, y));
        EXPECT_GE(inBand.size(), 3u) << "rows from " << band;
    }
    for (int band = 0; band < 640; band += 32) {
        std::set<uint32_t> inBand;
        for (int x = band; x < band + 32; ++x)
            for (int y = 0; y < 480; ++y) inBand.insert(screen.at(x, y));
        EXPECT_GE(inBand.size(), 3u) << "columns from " << band;
    }
}

TEST(BuiltinDesktopTest, FillsScreensOfAnySize) {
    for (Size size : {Size{1, 1}, Size{7, 3}, Size{2, 300}, Size{641, 479}, Size{1920, 1080}}) {
        gdi::Surface screen(size.width, size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) screen.at(x, y) = 0xFF000000u;  // not a colour of the desktop
        gdi::drawBuiltinDesktop(screen);
        uint32_t* end = screen.data() + size.width * size.height;
        EXPECT_EQ(std::find(screen.data(), end, 0xFF000000u), end) << size.width << " x " << size.height;
    }
}

}  // namespace
}  // namespace velquin::testing
