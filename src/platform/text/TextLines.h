// How text falls into lines in a rectangle: "\n" (or "\r\n") ends a line,
// and with word wrap a line ends before the word that would pass the right
// edge; a word wider than the whole line is broken where it must be.
#pragma once

#include <string_view>
#include <vector>

#include "Font.h"

namespace velquin::text {

enum class Align { Left, Center, Right };

struct TextLayout {
    Align align = Align::Left;
    bool wordWrap = true;
    bool mnemonics = true;
};

// One line: its text, mnemonic markers still in it, without the blanks
// where it was wrapped; and its width as drawn.
struct TextLine {
    std::string_view text;
    int width = 0;
};

// The lines of text laid out maxWidth wide; always at least one, an empty text being one empty line.
std::vector<TextLine> breakIntoLines(const Font& font, std::string_view text, int maxWidth, const TextLayout& layout);

// The width of one line of text, mnemonic markers not counted when mnemonics are on.
int lineWidth(const Font& font, std::string_view text, bool mnemonics);

// The length of the character unit at the start of text: "&x" is one unit
// when mnemonics are on, as is "&&"; anything else is one byte.
size_t unitLength(std::string_view text, bool mnemonics);

}  // namespace velquin::text
