// The platform's system font, bold, which captions, menus and message boxes
// write in. Liberation Sans Bold stands in for it, found as bold "Arial".
#pragma once

namespace velquin::text {
class Font;
class FontLibrary;
}  // namespace velquin::text

namespace velquin::user {

// Null when no font can be found (the font library has said why).
const text::Font* systemFont(text::FontLibrary& fonts);

}  // namespace velquin::user
