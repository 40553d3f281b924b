// The packed copy of a surface gives back exactly the pixels it was made of,
// whether its bands were one pixel (plain), packed (stripes, or plain but
// for the last pixel) or were kept as they are (noise).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "gdi/PackedPicture.h"
#include "gdi/Surface.h"

namespace velquin::gdi {
namespace {

// The value of an enumerator is the number that a failure's trace shows: "content 3" is Stripes.
enum class Content { Plain, Noise, PlainAboveNoise, Stripes, PlainButTheLastPixel };

Surface makeSurface(Size size, Content content) {
    Surface surface(size.width, size.height);
    // The seed is fixed, so the same size and content give the same picture in each run.
    std::mt19937 random(7);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // The lower half starts at height / 2, rounded down: row 24 of 48, row 18 of 37. With
            // a height of 1 that is row 0, so the whole picture is noise.
            const bool noise = content == Content::Noise ||
                               (content == Content::PlainAboveNoise && y >= size.height / 2);
            surface.at(x, y) = noise ? uint32_t(random()) & 0xFFFFFFu : 0x008080u;
            // White falls where x + y divides by 3, so the stripes are diagonal: row 0 is white at
            // x = 0, 3, 6 and row 1 at x = 2, 5, 8.
            if (content == Content::Stripes) surface.at(x, y) = (x + y) % 3 ? 0x008080u : 0xFFFFFFu;
        }
    // This differs from the plain colour in its lowest bit only, so a check for plainness that
    // stops one pixel early, or compares loosely, loses it.
    if (content == Content::PlainButTheLastPixel) surface.at(size.width - 1, size.height - 1) = 0x008081u;
    return surface;
}

::testing::AssertionResult samePixels(const Surface& actual, const Surface& expected, const Rect& area) {
    // Right and bottom are excluded, and an empty area counts as the same. The coordinates go into
    // the message before std::hex, which would turn them hexadecimal too.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (actual.at(x, y) != expected.at(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") holds " << std::hex
                                                     << actual.at(x, y) << ", not " << expected.at(x, y);
    return ::testing::AssertionSuccess();
}

TEST(PackedPictureTest, GivesBackEveryPixelOfEverySizeAndContent) {
    for (Size size : {Size{1, 1}, Size{7, 1}, Size{33, 37}, Size{20, 48}}) {
        for (Content content : {Content::Plain, Content::Noise, Content::PlainAboveNoise, Content::Stripes,
                                Content::PlainButTheLastPixel}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " content " +
                         std::to_string(int(content)));
            const Surface original = makeSurface(size, content);
            const PackedPicture picture(original);
            Surface back(size.width, size.height);
            picture.copyTo(back, back.bounds());
            EXPECT_TRUE(samePixels(back, original, original.bounds()));
            EXPECT_TRUE(picture.isShownOn(original, original.bounds()));
        }
    }
}

TEST(PackedPictureTest, PlainPixelsAndStripesTakeAFractionOfTheirSize) {
    for (Content content : {Content::Plain, Content::Stripes}) {
        const Surface surface = makeSurface({640, 480}, content);
        // The limit is one percent of the unpacked size: 640 * 480 * 4 / 100 = 12288 bytes.
        EXPECT_LT(PackedPicture(surface).packedBytes(), size_t(640) * 480 * 4 / 100) << int(content);
    }
}

TEST(PackedPictureTest, CopiesOnlyTheAreaAcrossBands) {
    const Surface original = makeSurface({20, 48}, Content::PlainAboveNoise);
    const PackedPicture picture(original);
    Surface back(20, 48);
    // Noise begins at row 24, so the area takes rows 10 to 23 from the plain half and 24 to 34
    // from the noise.
    const Rect area{3, 10, 9, 35};  // three bands, the middle one whole
    picture.copyTo(back, area);
    EXPECT_TRUE(samePixels(back, original, area));
    const Surface black(20, 48);
    // These four rectangles, above, below, left and right, cover all that lies outside the area; a
    // pixel copied too far shows up as not black.
    EXPECT_TRUE(samePixels(back, black, {0, 0, 20, 10}));
    EXPECT_TRUE(samePixels(back, black, {0, 35, 20, 48}));
    EXPECT_TRUE(samePixels(back, black, {0, 10, 3, 35}));
    EXPECT_TRUE(samePixels(back, black, {9, 10, 20, 35}));
}

TEST(PackedPictureTest, IsShownOnlyWhereEveryPixelIsStillThePictures) {
    Surface screen = makeSurface({20, 48}, Content::PlainAboveNoise);
    const PackedPicture picture(screen);
    // The picture was made before this, so it keeps the old value of the one pixel that now
    // differs.
    screen.at(5, 30) ^= 1;
    struct Case {
        Rect area;
        bool shown;
    };
    // The areas that are shown end right above row 30, start right below it or start one column to
    // the right of the changed pixel. An area that reaches past the picture, to column 21 or row
    // 49, is not shown even where its other pixels match; an empty one is.
    for (const Case& c : {Case{{0, 0, 20, 48}, false}, Case{{5, 30, 6, 31}, false}, Case{{0, 0, 20, 30}, true},
                          Case{{6, 16, 20, 48}, true}, Case{{0, 31, 20, 48}, true}, Case{{0, 0, 21, 10}, false},
                          Case{{0, 40, 10, 49}, false}, Case{{4, 4, 4, 9}, true}}) {
        SCOPED_TRACE(std::to_string(c.area.left) + "," + std::to_string(c.area.top) + "," +
                     std::to_string(c.area.right) + "," + std::to_string(c.area.bottom));
        EXPECT_EQ(picture.isShownOn(screen, c.area), c.shown);
    }
}

}  // namespace
}  // namespace velquin::gdi
