// Stand-in until glyphs are drawn: measures by the font's widths, draws nothing.
#include "TextDrawing.h"

namespace velquin::text {

int lineWidth(const Font& font, std::string_view text, bool mnemonics) {
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (mnemonics && text[i] == '&' && i + 1 < text.size()) ++i;
        width += font.glyph(uint8_t(text[i])).advance;
    }
    return width;
}

int drawLine(gdi::Gdi&, HDC, const Font& font, Point, std::string_view text, COLORREF, bool mnemonics) {
    return lineWidth(font, text, mnemonics);
}

int drawText(gdi::Gdi&, HDC, const Font& font, const Rect& bounds, std::string_view text, COLORREF,
             const TextLayout& layout) {
    return measureText(font, bounds.width(), text, layout).height;
}

Size measureText(const Font& font, int, std::string_view text, const TextLayout& layout) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return {lineWidth(font, text, layout.mnemonics), lines * font.height()};
}

}  // namespace velquin::text
