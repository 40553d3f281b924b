// Text as the platform's controls draw it: a line at a point, or text
// word-wrapped into a rectangle, left, centred or right. "\n" breaks a line;
// with mnemonics on, "&" underlines the next character and "&&" draws one
// "&". Drawing is clipped to the device context and to the rectangle, and
// sets only the pixels of the ink: the background stays as it was.
#pragma once

#include <string_view>

#include "Font.h"
#include "TextLines.h"
#include "base/Geometry.h"
#include "windows.h"

namespace velquin::gdi {
class Gdi;
}

namespace velquin::text {

// Draws one line with its top-left at origin (in the DC's coordinates);
// returns its width.
int drawLine(gdi::Gdi& gdi, HDC dc, const Font& font, Point origin, std::string_view text, COLORREF color,
             bool mnemonics);

// Draws text into bounds (in the DC's coordinates); returns the height used.
int drawText(gdi::Gdi& gdi, HDC dc, const Font& font, const Rect& bounds, std::string_view text, COLORREF color,
             const TextLayout& layout);

// The size the text takes when laid out in a rectangle maxWidth wide.
Size measureText(const Font& font, int maxWidth, std::string_view text, const TextLayout& layout);

}  // namespace velquin::text
