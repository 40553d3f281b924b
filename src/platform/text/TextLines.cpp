/*
 * Splits text into the lines a rectangle will show and measures them. breakIntoLines cuts at line
 * ends and hands each non-empty paragraph to wrapParagraph when wrapping is on. Everything steps
 * by the units of unitLength, so a mnemonic marker is not parted from its character. The lines are
 * views into the caller's text, which must outlive them.
 */
#include "TextLines.h"

#include <cassert>

namespace velquin::text {

namespace {

bool isBlank(char c) { return c == ' '; }

size_t skipBlanks(std::string_view text, size_t from) {
    while (from < text.size() && isBlank(text[from])) ++from;
    return from;
}

// The end of the next word after from, the blanks before it included;
// from itself when only blanks follow, which end no word.
size_t nextWordEnd(std::string_view text, size_t from, bool mnemonics) {
    size_t end = skipBlanks(text, from);
    // Returning from tells wrapParagraph that no word is left, so blanks at the end of a paragraph
    // stay out of its last line.
    if (end == text.size()) return from;
    while (end < text.size() && !isBlank(text[end])) end += unitLength(text.substr(end), mnemonics);
    return end;
}

// The longest run of whole units from the start that fits, at least one unit.
size_t fittingUnits(const Font& font, std::string_view text, int maxWidth, bool mnemonics) {
    // The first unit is taken even when it is too wide; otherwise wrapParagraph would make no
    // progress.
    size_t end = unitLength(text, mnemonics);
    while (end < text.size()) {
        const size_t next = end + unitLength(text.substr(end), mnemonics);
        if (lineWidth(font, text.substr(0, next), mnemonics) > maxWidth) break;
        end = next;
    }
    return end;
}

// Wraps one paragraph (text without line ends) into lines.
void wrapParagraph(const Font& font, std::string_view paragraph, int maxWidth, bool mnemonics,
                   std::vector<TextLine>& lines) {
    size_t start = 0;
    do {
        const std::string_view rest = paragraph.substr(start);
        size_t end = nextWordEnd(rest, 0, mnemonics);
        // With 10-pixel characters and a width of 60, "aaa bb cc" gives "aaa bb" (60 still fits,
        // 90 does not), then "cc".
        if (lineWidth(font, rest.substr(0, end), mnemonics) > maxWidth) {
            end = fittingUnits(font, rest, maxWidth, mnemonics);
        } else {
            for (size_t next = nextWordEnd(rest, end, mnemonics); next > end;
                 next = nextWordEnd(rest, end, mnemonics)) {
                if (lineWidth(font, rest.substr(0, next), mnemonics) > maxWidth) break;
                end = next;
            }
        }
        const std::string_view line = rest.substr(0, end);
        lines.push_back({line, lineWidth(font, line, mnemonics)});
        // The blanks where the line was wrapped belong to no line.
        start = skipBlanks(paragraph, start + end);
    } while (start < paragraph.size());
}

}  // namespace

size_t unitLength(std::string_view text, bool mnemonics) {
    if (text.empty()) return 0;
    // A lone "&" at the very end has nothing to underline and counts as a character itself;
    // lineWidth keeps the same rule.
    return mnemonics && text[0] == '&' && text.size() > 1 ? 2 : 1;
}

int lineWidth(const Font& font, std::string_view text, bool mnemonics) {
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skipping the marker makes "a&b" as wide as "ab", and "&&" as wide as one "&".
        if (mnemonics && text[i] == '&' && i + 1 < text.size()) ++i;
        width += font.glyph(uint8_t(text[i])).advance;
    }
    return width;
}

std::vector<TextLine> breakIntoLines(const Font& font, std::string_view text, int maxWidth, const TextLayout& layout) {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (true) {
        const size_t lineEnd = text.find('\n', start);
        std::string_view paragraph = text.substr(start,
                                                 lineEnd == std::string_view::npos ? text.npos : lineEnd - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (layout.wordWrap && !paragraph.empty())
            wrapParagraph(font, paragraph, maxWidth, layout.mnemonics, lines);
        else
            lines.push_back({paragraph, lineWidth(font, paragraph, layout.mnemonics)});
        if (lineEnd == std::string_view::npos) break;
        // After a final "\n" start equals the size, so the next round adds an empty line: "a\n"
        // makes two.
        start = lineEnd + 1;
    }
    assert(!lines.empty());
    return lines;
}

}  // namespace velquin::text
