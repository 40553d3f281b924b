// Fonts found through fontconfig and rasterised by FreeType: the faces the
// dialogs use, their base units, the glyph cache and the missing-font path.
#include <string>

#include "TextTest.h"

namespace velquin::testing {
namespace {

using FontLibraryTest = TextTest;

// Drops the folder, so the checks on names do not depend on where the fonts are installed.
std::string fileNameOf(const text::Font& font) { return std::filesystem::path(font.fileName()).filename().string(); }

TEST_F(FontLibraryTest, ArialIsLiberationSansWithTheDialogBaseUnitsOfEightPoints) {
    const text::Font* dialog = fonts().find("Arial", 8, false);
    const text::Font* caption = fonts().find("Arial", 10, true);
    ASSERT_TRUE(dialog && caption);
    EXPECT_EQ(fileNameOf(*dialog), "LiberationSans-Regular.ttf");
    EXPECT_EQ(fileNameOf(*caption), "LiberationSans-Bold.ttf");
    EXPECT_EQ(dialog->averageWidth(), 6);
    EXPECT_EQ(dialog->height(), 13);
    // Compares addresses: a repeated request gives the same object, whatever the case of the name.
    // Bold is part of the request, so the next line expects another object.
    EXPECT_EQ(fonts().find("arial", 8, false), dialog) << "the same request finds the font it already has";
    EXPECT_NE(fonts().find("Arial", 8, true), dialog);
}

TEST_F(FontLibraryTest, TheBaseWidthIsTheRoundedMeanOfTheLettersAndTheHeightAscentAndDescent) {
    for (const auto& [points, bold] : {std::pair{8, false}, {8, true}, {10, true}, {12, false}}) {
        SCOPED_TRACE(::testing::Message() << points << " pt" << (bold ? " bold" : ""));
        const text::Font& face = *fonts().find("Arial", points, bold);
        int letters = 0;
        // Adding 32 turns an ASCII capital into its small letter, so the sum covers all 52
        // letters.
        for (int c = 'A'; c <= 'Z'; ++c)
            letters += face.glyph(uint8_t(c)).advance + face.glyph(uint8_t(c + 32)).advance;
        // Adding half of 52 before dividing rounds to the nearest pixel: a sum of 285 gives 311 /
        // 52 = 5, and 286 gives 312 / 52 = 6.
        EXPECT_EQ(face.averageWidth(), (letters + 26) / 52);
        EXPECT_GE(face.height(), text::FontLibrary::pixelSize(points));
        EXPECT_LT(face.ascent(), face.height());
        EXPECT_EQ(face.textWidth("Wg"), face.glyph('W').advance + face.glyph('g').advance);
    }
}

TEST_F(FontLibraryTest, PointsBecomePixelsAtNinetySixDotsPerInch) {
    // The size is points * 96 / 72, rounded to the nearest: 8 points are 10.67 and become 11
    // pixels, 10 points are 13.33 and become 13.
    const std::pair<int, int> sizes[] = {{8, 11}, {9, 12}, {10, 13}, {12, 16}, {1, 1}};
    for (const auto& [points, pixels] : sizes) EXPECT_EQ(text::FontLibrary::pixelSize(points), pixels) << points;
}

TEST_F(FontLibraryTest, GlyphsAreMonochromeAndEveryPrintableCharacterHasOne) {
    const text::Font& face = font();
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would not
    // end. The range includes codes without a character in code page 1252, such as 0x81, and these
    // must show some ink as well.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const text::Glyph& glyph = face.glyph(uint8_t(byte));
        // The ink holds one byte per pixel, 0 or 1. This must hold for the blanks too, so they are
        // skipped further down.
        ASSERT_EQ(glyph.ink.size(), size_t(glyph.width * glyph.height)) << byte;
        for (uint8_t pixel : glyph.ink) ASSERT_LE(pixel, 1) << byte;
        if (byte == 0x20 || byte == 0xA0) continue;  // the blanks
        EXPECT_GT(glyph.advance, 0) << byte;
        EXPECT_GT(glyph.width * glyph.height, 0) << byte;
    }
    // Code page 1252 is not Latin-1 between 0x80 and 0x9F: 0x80 is the euro sign.
    EXPECT_NE(face.glyph(0x80).ink, face.glyph(0x81).ink);
}

TEST_F(FontLibraryTest, DrawingAgainRasterisesNothing) {
    const text::Font& face = font();
    const Rect box{0, 0, width(), height()};
    // The counter runs on over the library's life, so the checks compare differences. It is read
    // after font(), because creating the font already renders the letters.
    const int before = fonts().glyphsRendered();
    // Not letters, which the font has rendered already for its base width.
    text::drawText(gdi(), dc, face, box, "12 &3?\n1?2", kInk, {});
    // The ampersand marks the 3 as a mnemonic and the line feed breaks the line, so neither is
    // rendered as a glyph.
    EXPECT_EQ(fonts().glyphsRendered() - before, 5) << "one rendering for each of 1 2 3 ? and the blank";
    text::drawText(gdi(), dc, face, box, "12 &3?\n1?2", kInk, {});
    (void)text::measureText(face, 20, "3 2 1", {});
    // Z, y and x were rendered for the base width and the rest by the first drawing, so the count
    // stays at 5.
    text::drawLine(gdi(), dc, face, {0, 0}, "Zyx 321?", kInk, true);
    EXPECT_EQ(fonts().glyphsRendered() - before, 5);
}

TEST(FontLibrary, WithoutFontsFindGivesNullAndSaysWhyOnce) {
    TemporaryFolder noFonts;
    // No folder at all, and one folder that is empty; both must end in the same way.
    const std::vector<std::filesystem::path> searches[] = {{}, {noFonts.path()}};
    for (const auto& folders : searches) {
        SCOPED_TRACE(::testing::Message() << folders.size() << " folders");
        text::FontLibrary library(folders);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(library.find("Arial", 8, false), nullptr);
        // The second request fails as well but must add nothing to standard error; the line count
        // below checks that.
        EXPECT_EQ(library.find("Arial", 8, false), nullptr);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("\"Arial\" 8 pt"), std::string::npos) << said;
        // The first line feed is the last character, so there is exactly one line. Empty output
        // would pass here, since npos equals 0 - 1 as a size_t, but the check above rules it out.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
}

TEST(FontLibrary, APlatformToldOfNoFontFoldersHasNoFonts) {
    PlatformConfig config;
    config.fontFolders = std::vector<std::filesystem::path>{};
    TestPlatform test({16, 16}, config);
    ::testing::internal::CaptureStderr();
    // Capturing starts after the platform is built, so the text checked comes from this request.
    EXPECT_EQ(test.platform().fonts().find("Arial", 8, false), nullptr);
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
}

TEST(FontLibrary, AFolderOfFontsIsSearchedAlone) {
    const std::filesystem::path liberation = "/usr/share/fonts/truetype/liberation";
    text::FontLibrary library(std::vector{liberation});
    const text::Font* found = library.find("Liberation Sans", 8, true);
    ASSERT_NE(found, nullptr);
    // The folder proves that the font came from the list given and not from another place on the
    // system.
    EXPECT_EQ(std::filesystem::path(found->fileName()).parent_path(), liberation);
    ::testing::internal::CaptureStderr();
    // A size of 0 gives null with a message of its own, even though the library has fonts.
    EXPECT_EQ(library.find("Arial", 0, false), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not positive"), std::string::npos);
}

}  // namespace
}  // namespace velquin::testing
