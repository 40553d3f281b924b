/*
 * Draws and measures text in one font, on a single line or broken into lines within a box. Box
 * drawing and measuring use the same line breaking, so for equal width and layout they agree on
 * the height. Each line is then walked unit by unit, every glyph moving the pen on by its advance.
 * A single line has no box and is neither broken nor clipped.
 */
#include "TextDrawing.h"

#include <algorithm>
#include <optional>

#include "gdi/Gdi.h"

namespace velquin::text {

namespace {

// What stays the same for a whole call. Without a limit the glyphs and underlines are not clipped
// to a box.
struct Pen {
    gdi::Gdi& gdi;
    HDC dc;
    const Font& font;
    COLORREF color;
    std::optional<Rect> limit;
};

// Draws the glyph with the line's top-left at (x, top); returns its advance.
int drawGlyph(const Pen& pen, int x, int top, uint8_t byte, bool underlined) {
    const Glyph& glyph = pen.font.glyph(byte);
    // A blank such as the space has no ink to draw, but its advance below still moves the pen.
    if (glyph.width > 0 && glyph.height > 0)
        pen.gdi.drawInk(pen.dc, {x + glyph.left, top + glyph.top}, {glyph.width, glyph.height, glyph.ink}, pen.color,
                        pen.limit);
    if (underlined) {
        // The platform underlined a mnemonic on the row just below the baseline.
        Rect underline{x, top + pen.font.ascent(), x + glyph.advance, top + pen.font.ascent() + 1};
        // The fill takes no limit of its own, unlike the ink, so the underline is cut to the box
        // beforehand.
        if (pen.limit) underline = intersect(underline, *pen.limit);
        pen.gdi.fillColor(pen.dc, underline, pen.color);
    }
    return glyph.advance;
}

int drawRun(const Pen& pen, Point origin, std::string_view text, bool mnemonics) {
    int x = origin.x;
    for (size_t i = 0; i < text.size(); i += unitLength(text.substr(i), mnemonics)) {
        // In a unit of two bytes the first is the marker and is not drawn. The second is drawn and
        // underlined, unless it is an ampersand, which appears plain.
        const bool marked = unitLength(text.substr(i), mnemonics) == 2;
        const uint8_t shown = uint8_t(text[marked ? i + 1 : i]);
        x += drawGlyph(pen, x, origin.y, shown, marked && shown != '&');
    }
    return x - origin.x;
}

int lineLeft(const Rect& bounds, int width, Align align) {
    switch (align) {
        case Align::Left: return bounds.left;
        case Align::Center: return (bounds.left + bounds.right - width) / 2;
        case Align::Right: return bounds.right - width;
    }
    return bounds.left;
}

}  // namespace

int drawLine(gdi::Gdi& gdi, HDC dc, const Font& font, Point origin, std::string_view text, COLORREF color,
             bool mnemonics) {
    return drawRun({gdi, dc, font, color, std::nullopt}, origin, text, mnemonics);
}

int drawText(gdi::Gdi& gdi, HDC dc, const Font& font, const Rect& bounds, std::string_view text, COLORREF color,
             const TextLayout& layout) {
    const std::vector<TextLine> lines = breakIntoLines(font, text, bounds.width(), layout);
    const Pen pen{gdi, dc, font, color, bounds};
    int top = bounds.top;
    for (const TextLine& line : lines) {
        // Lines starting at or below the bottom edge are skipped; one that starts inside but
        // reaches past it is cut by the pen's limit.
        if (top >= bounds.bottom) break;
        drawRun(pen, {lineLeft(bounds, line.width, layout.align), top}, line.text, layout.mnemonics);
        top += font.height();
    }
    // Counts every line, drawn or not, so a caller can tell from the height that the text did not
    // fit.
    return int(lines.size()) * font.height();
}

Size measureText(const Font& font, int maxWidth, std::string_view text, const TextLayout& layout) {
    const std::vector<TextLine> lines = breakIntoLines(font, text, maxWidth, layout);
    int width = 0;
    // The width is that of the longest line, not maxWidth; text that breaks into no lines measures
    // 0 by 0.
    for (const TextLine& line : lines) width = std::max(width, line.width);
    return {width, int(lines.size()) * font.height()};
}

}  // namespace velquin::text
