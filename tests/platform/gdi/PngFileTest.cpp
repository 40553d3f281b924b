// PNG files: the screen written and read back, scaling on reading, and the
// messages for files that are not good PNG files.
#include <png.h>

#include <cstring>
#include <fstream>

#include "PixelTest.h"
#include "gdi/PngFile.h"

namespace velquin::testing {
namespace {

// The 16 x 12 screen is a whole multiple of the small pictures read into it, so scaling needs no
// rounding. Each test gets a fixture, and with it a folder, of its own.
class PngFileTest : public GdiTest {
protected:
    PngFileTest() : GdiTest({16, 12}) {}
    std::filesystem::path file(const std::string& name) { return folder_.path() / name; }

private:
    TemporaryFolder folder_;
};

TEST_F(PngFileTest, TheScreenWrittenAndReadBackIsTheSame) {
    fillPattern();
    const Pixels written = snapshot();
    ASSERT_TRUE(gdi::writePng(screen(), file("screen.png")).ok);
    // Blackened first, so that only the reading can bring the pattern back.
    fill(0);
    const gdi::PngResult read = gdi::readPngInto(screen(), file("screen.png"));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_TRUE(screenIs(written));
}

TEST_F(PngFileTest, APartWrittenIsScaledToTheScreenWhenRead) {
    fillPattern();
    const Pixels pattern = snapshot();
    // A 4 x 3 part, read into 16 x 12: each of its pixels becomes a 4 x 4 block.
    ASSERT_TRUE(gdi::writePng(screen(), file("part.png"), Rect{2, 5, 6, 8}).ok);
    ASSERT_TRUE(gdi::readPngInto(screen(), file("part.png")).ok);
    Pixels expected(pattern.size());
    // The division picks the block: screen pixel (9, 7) comes from (2 + 9 / 4, 5 + 7 / 4) = (4, 6)
    // of the pattern.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) expected[size_t(y * 16 + x)] = pattern[size_t((5 + y / 4) * 16 + 2 + x / 4)];
    EXPECT_TRUE(screenIs(expected));
    // The rectangle lies wholly off the screen, which leaves no pixel to write.
    EXPECT_FALSE(gdi::writePng(screen(), file("none.png"), Rect{20, 20, 30, 30}).ok);
}

// Grey, grey with alpha and 16-bit colour files, written with libpng itself.
TEST_F(PngFileTest, OtherColourTypesAndDepthsAreConverted) {
    struct Kind {
        const char* name;
        png_uint_32 format;
        std::vector<png_uint_16> samples;  // one pixel's samples, 8 or 16 bits
        uint32_t pixel;
    };
    // Grey goes into all three channels. The transparent pixel is white under its alpha, so black
    // shows that alpha was applied and not just dropped. The 16-bit samples are linear light, and
    // 0 and 0xFFFF are the two values that stay at the ends of the range whatever the gamma.
    const Kind kinds[] = {
        {"grey", PNG_FORMAT_GRAY, {0x80}, 0x808080},
        {"grey with alpha, transparent", PNG_FORMAT_GA, {0xFF, 0x00}, 0x000000},
        {"colour with alpha, opaque", PNG_FORMAT_RGBA, {0x12, 0x34, 0x56, 0xFF}, 0x123456},
        {"16-bit colour", PNG_FORMAT_LINEAR_RGB, {0xFFFF, 0, 0}, 0xFF0000},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        png_image image;
        // libpng wants the structure zeroed, its opaque pointer above all, and the version set
        // before the first call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 2;
        image.format = kind.format;
        std::vector<png_byte> bytes;
        std::vector<png_uint_16> words;
        // Four equal pixels make the 2 x 2 picture. Both buffers are filled, and the format
        // decides below which one is written.
        for (int i = 0; i < 4; ++i)
            for (png_uint_16 sample : kind.samples) {
                bytes.push_back(png_byte(sample));
                words.push_back(sample);
            }
        // With this flag libpng reads the samples as 16-bit words, without it as bytes; handing it
        // the other buffer would give wrong samples.
        const bool linear = kind.format & PNG_FORMAT_FLAG_LINEAR;
        ASSERT_TRUE(png_image_write_to_file(&image, file("kind.png").c_str(), 0,
                                            linear ? static_cast<const void*>(words.data()) : bytes.data(), 0,
                                            nullptr));
        // None of the expected colours, so a pixel that the reading skips is found.
        fill(0x777777);
        const gdi::PngResult read = gdi::readPngInto(screen(), file("kind.png"));
        ASSERT_TRUE(read.ok) << read.error;
        // The file has a single colour, so the expected screen does not depend on how 2 x 2 is
        // scaled.
        EXPECT_TRUE(screenIs(Pixels(size_t(width() * height()), kind.pixel)));
    }
}

TEST_F(PngFileTest, ABadFileNamesItselfAndWhatIsWrongAndLeavesTheScreen) {
    fillPattern();
    ASSERT_TRUE(gdi::writePng(screen(), file("good.png")).ok);
    std::ifstream good(file("good.png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    // Half of the file still has the PNG signature, so the reading gets past that check and fails
    // later. Each of these streams is a temporary, closed at the end of its statement, so the file
    // is complete before it is read.
    std::ofstream(file("truncated.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(file("text.png")) << "This is a text, not a picture.\n";
    // Only three of the eight bytes of the signature.
    std::ofstream(file("short.png")) << "\x89PN";
    std::filesystem::create_directory(file("folder.png"));

    const std::pair<std::string, std::string> cases[] = {
        {"missing.png", "No such file"}, {"truncated.png", "cut short"}, {"text.png", "not a PNG file"},
        {"short.png", "not a PNG file"}, {"folder.png", "directory"},
    };
    // Compared after each failure: even the truncated file, whose start is good, must not leave a
    // partly drawn picture.
    const Pixels before = snapshot();
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        const gdi::PngResult result = gdi::readPngInto(screen(), file(name));
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(file(name).string()), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(reason), std::string::npos) << result.error;
        EXPECT_TRUE(screenIs(before));
    }
    // The folder does not exist, so the file cannot be created.
    const gdi::PngResult unwritable = gdi::writePng(screen(), file("no-folder") / "x.png");
    EXPECT_FALSE(unwritable.ok);
    EXPECT_NE(unwritable.error.find("x.png"), std::string::npos) << unwritable.error;
}

}  // namespace
}  // namespace velquin::testing
