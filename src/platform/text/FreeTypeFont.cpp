/*
 * Draws the characters of one face at one pixel size as monochrome glyphs through FreeType.
 * Opening sets the size before the font is built, and the constructor then takes the line's
 * metrics and renders the 52 letters to get the average width. Other glyphs are rendered on first
 * request and kept by byte, so measuring text fills the same store that drawing reads.
 */
#include "FreeTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/CodePage1252.h"

namespace velquin::text {

namespace {

// 26.6 fixed point to whole pixels, away from the baseline: the line holds
// every pixel of the face's ascender and descender.
int pixelsUp(FT_Pos value) { return int((value + 63) >> 6); }

// In a monochrome bitmap a byte holds eight pixels, the leftmost in the highest bit: x = 10 is bit
// 5 of byte 1. In other modes a byte is read as one pixel, inked from 128 up.
bool inked(const FT_Bitmap& bitmap, unsigned x, unsigned y) {
    const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] >> (7 - x % 8)) & 1;
    return row[x] >= 128;
}

}  // namespace

std::unique_ptr<FreeTypeFont> FreeTypeFont::open(FT_LibraryRec_* library, const std::string& path, int faceIndex,
                                                 int pixelSize, int& rendered, std::string& error) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), faceIndex, &face)) {
        error = "FreeType cannot open " + path;
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize))) {
        FT_Done_Face(face);
        error = "FreeType cannot size " + path + " to " + std::to_string(pixelSize) + " pixels";
        return nullptr;
    }
    std::unique_ptr<FreeTypeFont> font(new FreeTypeFont(face, path, rendered));
    return font;
}

FreeTypeFont::FreeTypeFont(FT_FaceRec_* face, std::string path, int& rendered)
    : face_(face), path_(std::move(path)), rendered_(rendered) {
    // The ascent must be set before the first glyph() call, since render() places each glyph from
    // it.
    ascent_ = pixelsUp(face_->size->metrics.ascender);
    descent_ = pixelsUp(-face_->size->metrics.descender);
    int letters = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) letters += glyph(uint8_t(letter)).advance;
    for (char letter = 'a'; letter <= 'z'; ++letter) letters += glyph(uint8_t(letter)).advance;
    averageWidth_ = (letters + 26) / 52;
}

FreeTypeFont::~FreeTypeFont() { FT_Done_Face(face_); }

int FreeTypeFont::textWidth(std::string_view text) const {
    int width = 0;
    for (char c : text) width += glyph(uint8_t(c)).advance;
    return width;
}

const Glyph& FreeTypeFont::glyph(uint8_t byte) const {
    std::optional<Glyph>& kept = glyphs_[byte];
    if (!kept) kept = render(byte);
    return *kept;
}

Glyph FreeTypeFont::render(uint8_t byte) const {
    Glyph glyph;
    const FT_UInt index = FT_Get_Char_Index(face_, cp1252::toUnicode(byte));
    ++rendered_;
    // A glyph that will not render draws as nothing, with no width.
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) return glyph;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The advance is in 64ths of a pixel and rounds to the nearest: 480, or 7.5 pixels, gives 8.
    glyph.advance = int((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    // FreeType counts the bitmap's top upwards from the baseline; with an ascent of 12, a top of 9
    // becomes row 3.
    glyph.top = ascent_ - slot->bitmap_top;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.ink.resize(size_t(glyph.width) * size_t(glyph.height));
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x) glyph.ink[y * bitmap.width + x] = inked(bitmap, x, y);
    return glyph;
}

}  // namespace velquin::text
