/*
 * Turns the two strings of a page's key event into what the program's input events carry: a
 * virtual-key code and the characters typed. CanvasDisplay::pollInput calls both functions for
 * each key event, down or up, and queues the characters behind it. Neither function keeps state,
 * and a string they can't place gives kUnmappedKey or an empty result, not an error.
 */
#include "KeyCodes.h"

#include <array>
#include <utility>

#include "base/CodePage1252.h"
#include "display/shared/KeyCharacters.h"

namespace velquin::canvas {

namespace {

using namespace shared::punctuation;

// The size must match the rows: a count too high leaves rows with an empty name and key 0, which
// an empty code would then match.
constexpr std::array<std::pair<std::string_view, WORD>, 60> kNamedKeys{{
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Escape", VK_ESCAPE},
    {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"PrintScreen", VK_SNAPSHOT},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadAdd", VK_ADD},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},
    {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"Semicolon", keySemicolon},
    {"Equal", keyPlus},
    {"Comma", keyComma},
    {"Minus", keyMinus},
    {"Period", keyPeriod},
    {"Slash", keySlash},
    {"Backquote", keyBackQuote},
    {"BracketLeft", keyOpenBracket},
    {"Backslash", keyBackslash},
    {"BracketRight", keyCloseBracket},
    {"Quote", keyQuote},
    {"IntlBackslash", keyLessThan},
    {"F1", VK_F1},
    {"F2", VK_F2},
    {"F3", VK_F3},
    {"F4", VK_F4},
    {"F5", VK_F5},
    {"F6", VK_F6},
    {"F7", VK_F7},
    {"F8", VK_F8},
    {"F9", VK_F9},
    {"F10", VK_F10},
    {"F11", VK_F11},
    {"F12", VK_F12},
    {"NumpadEqual", keyPlus},
    {"NumpadComma", keyComma},
    {"IntlRo", keySlash},
    {"IntlYen", keyBackslash},
}};

}  // namespace

// Letters and digits are computed, as their virtual-key codes equal their ASCII codes: "KeyA"
// gives 0x41, "Digit7" gives 0x37. The exact length keeps longer names out, so "NumpadAdd" falls
// through to the table.
WORD virtualKeyOf(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') return WORD(code[3]);
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') return WORD(code[5]);
    if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9')
        return WORD(VK_NUMPAD0 + (code[6] - '0'));
    for (const auto& [name, key] : kNamedKeys)
        if (name == code) return key;
    return kUnmappedKey;
}

std::string charactersTyped(std::string_view key) {
    // A named key's value is a word ("Enter", "ArrowLeft"); a typed one is
    // one character: one byte that starts a UTF-8 sequence.
    int characters = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence and aren't counted: "é" (C3 A9) counts
    // 1, "Enter" 5 and an empty key 0.
    for (char byte : key)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;
    if (characters != 1) return {};
    std::string typed;
    for (char byte : cp1252::fromUtf8(key)) {
        const auto character = static_cast<unsigned char>(byte);
        if (character < 0x20 || character == 0x7F || shared::comesFromItsKey(character)) continue;
        typed += byte;
    }
    return typed;
}

}  // namespace velquin::canvas
