// One font at one size, as the platform's text drawing uses it: metrics in
// pixels at 96 dots per inch and monochrome glyphs of code page 1252,
// rendered once and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velquin::text {

// A glyph's ink: one byte a pixel, 1 where the text colour goes, rows from
// the top; placed at (left, top) from the pen position on the baseline's
// row minus the ascent, that is from the top-left of the line.
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink;
};

class Font {
public:
    virtual ~Font() = default;

    // The platform's tmHeight: ascent plus descent.
    virtual int height() const = 0;
    virtual int ascent() const = 0;
    // The dialog base width: the width of "A" to "Z" and "a" to "z" divided by 52, rounded.
    virtual int averageWidth() const = 0;
    // The width of a line of text, without mnemonic markers being special.
    virtual int textWidth(std::string_view cp1252) const = 0;
    // The glyph of one byte of code page 1252, rendered on first use.
    virtual const Glyph& glyph(uint8_t cp1252) const = 0;
    // Where the font came from, for messages and notes.
    virtual const std::string& fileName() const = 0;
};

}  // namespace velquin::text
