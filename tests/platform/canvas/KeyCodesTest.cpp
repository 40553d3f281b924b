// The page's keys by the other screens' contract: KeyboardEvent.code gives
// the platform's key, and KeyboardEvent.key the characters that do not come
// from the key itself.
#include <gtest/gtest.h>

#include <string>

#include "display/canvas/KeyCodes.h"
#include "display/shared/KeyCharacters.h"

namespace velquin::canvas {
namespace {

TEST(CanvasKeyCodes, NamesTheKeyWhereItSits) {
    using namespace shared::punctuation;
    const struct {
        const char* code;
        WORD key;
    } cases[] = {
        {"KeyA", 'A'},
        {"KeyZ", 'Z'},
        {"Digit0", '0'},
        {"Digit9", '9'},
        {"Numpad0", VK_NUMPAD0},
        {"Numpad9", VK_NUMPAD0 + 9},
        {"Space", VK_SPACE},
        {"Tab", VK_TAB},
        {"Backspace", VK_BACK},
        {"Enter", VK_RETURN},
        {"NumpadEnter", VK_RETURN},
        {"Escape", VK_ESCAPE},
        {"ShiftRight", VK_SHIFT},
        {"ControlLeft", VK_CONTROL},
        {"AltRight", VK_MENU},
        {"F1", VK_F1},
        {"F12", VK_F12},
        {"ArrowLeft", VK_LEFT},
        {"Delete", VK_DELETE},
        {"Minus", keyMinus},
        {"Semicolon", keySemicolon},
        {"IntlBackslash", keyLessThan},
        {"Quote", keyQuote},
        // Not keys of the platform's: they still reach it as a key press.
        {"MediaPlayPause", kUnmappedKey},
        {"Unidentified", kUnmappedKey},
        {"", kUnmappedKey},
        {"KeyAB", kUnmappedKey},
        {"Digit", kUnmappedKey},
        {"Keya", kUnmappedKey},
    };
    for (const auto& c : cases) EXPECT_EQ(virtualKeyOf(c.code), c.key) << c.code;
}

TEST(CanvasKeyCodes, TypesOnlyWhatTheKeyDoesNotMake) {
    const struct {
        const char* key;
        std::string typed;
    } cases[] = {
        {"a", ""},
        {"Z", ""},
        {"7", ""},
        {" ", ""},  // made by TranslateMessage
        {"-", "-"},
        {"!", "!"},
        {"\xC3\xA4", "\xE4"},
        {"\xE2\x82\xAC", "\x80"},
        {"\xF0\x9F\x98\x80", "?"},  // outside the code page
        {"Enter", ""},
        {"Dead", ""},
        {"Tab", ""},
        {"", ""},  // named keys type nothing
        {"\x7F", ""},
        {"ab", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(charactersTyped(c.key), c.typed) << c.key;
}

}  // namespace
}  // namespace velquin::canvas
