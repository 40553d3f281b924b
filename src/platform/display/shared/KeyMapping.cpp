#include "KeyMapping.h"

#include <linux/input-event-codes.h>

#include "KeyCharacters.h"

namespace velquin::shared {

namespace {

using namespace punctuation;

struct NamedKey {
    xkb_keysym_t symbol;
    WORD key;
};

// Keys that the layout names: the same key whatever its position, also in
// a keymap that puts it elsewhere (a virtual keyboard's, made for the
// characters it types).
constexpr NamedKey namedKeys[] = {
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_ISO_Level3_Shift, VK_MENU},
    {XKB_KEY_Mode_switch, VK_MENU},
    {XKB_KEY_Meta_L, VK_MENU},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_End, VK_END},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Prior, VK_PRIOR},
    {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_Pause, VK_PAUSE},
    {XKB_KEY_Caps_Lock, VK_CAPITAL},
    {XKB_KEY_Print, VK_SNAPSHOT},
    {XKB_KEY_Num_Lock, VK_NUMLOCK},
    {XKB_KEY_Scroll_Lock, VK_SCROLL},
    {XKB_KEY_Clear, VK_CLEAR},
};

struct PositionKey {
    unsigned evdev;
    WORD key;
};

// By position, as the platform's keyboard drivers name the keys that print
// punctuation, and the keypad's: these keys mean the same whatever the
// layout prints on them.
constexpr PositionKey positionKeys[] = {
    {KEY_SEMICOLON, keySemicolon}, {KEY_EQUAL, keyPlus},
    {KEY_COMMA, keyComma},         {KEY_MINUS, keyMinus},
    {KEY_DOT, keyPeriod},          {KEY_SLASH, keySlash},
    {KEY_GRAVE, keyBackQuote},     {KEY_LEFTBRACE, keyOpenBracket},
    {KEY_BACKSLASH, keyBackslash}, {KEY_RIGHTBRACE, keyCloseBracket},
    {KEY_APOSTROPHE, keyQuote},    {KEY_102ND, keyLessThan},
    {KEY_KPASTERISK, VK_MULTIPLY}, {KEY_KPPLUS, VK_ADD},
    {KEY_KPMINUS, VK_SUBTRACT},    {KEY_KPDOT, VK_DECIMAL},
    {KEY_KPSLASH, VK_DIVIDE},      {KEY_KP0, VK_NUMPAD0},
    {KEY_KP1, VK_NUMPAD0 + 1},     {KEY_KP2, VK_NUMPAD0 + 2},
    {KEY_KP3, VK_NUMPAD0 + 3},     {KEY_KP4, VK_NUMPAD0 + 4},
    {KEY_KP5, VK_NUMPAD0 + 5},     {KEY_KP6, VK_NUMPAD0 + 6},
    {KEY_KP7, VK_NUMPAD0 + 7},     {KEY_KP8, VK_NUMPAD0 + 8},
    {KEY_KP9, VK_NUMPAD0 + 9},
};

// xkb's keycodes are the kernel's plus 8.
constexpr xkb_keycode_t kEvdevOffset = 8;

// The one keysym of a level of the key, or none.
xkb_keysym_t symbolAt(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_keycode_t code, xkb_level_index_t level) {
    const xkb_keysym_t* symbols = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, code, layout, level, &symbols) != 1) return XKB_KEY_NoSymbol;
    return symbols[0];
}

}  // namespace

WORD virtualKeyOf(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_keycode_t code) {
    // Letters follow the layout (the key that prints "Z" is 'Z').
    const xkb_keysym_t symbol = symbolAt(keymap, layout, code, 0);
    if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) return WORD('A' + (symbol - XKB_KEY_a));
    if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z) return WORD('A' + (symbol - XKB_KEY_A));
    if (symbol >= XKB_KEY_F1 && symbol <= XKB_KEY_F12) return WORD(VK_F1 + (symbol - XKB_KEY_F1));
    for (const NamedKey& entry : namedKeys) {
        if (entry.symbol == symbol) return entry.key;
    }
    // A digit key gives its digit, shifted or not, also where the digit is
    // the shifted one (the French layout's row).
    for (xkb_level_index_t level = 0; level < 2; ++level) {
        const xkb_keysym_t digit = symbolAt(keymap, layout, code, level);
        if (digit >= XKB_KEY_0 && digit <= XKB_KEY_9) return WORD('0' + (digit - XKB_KEY_0));
    }
    // The keys that the platform's keyboard drivers of every country give
    // the same codes: the key that prints ',' is the comma key, where the
    // layout puts it (the French one, where a US keyboard has its M).
    for (xkb_level_index_t level = 0; level < 2; ++level) {
        switch (symbolAt(keymap, layout, code, level)) {
            case XKB_KEY_plus: return keyPlus;
            case XKB_KEY_comma: return keyComma;
            case XKB_KEY_minus: return keyMinus;
            case XKB_KEY_period: return keyPeriod;
            default: break;
        }
    }
    const unsigned evdev = code - kEvdevOffset;
    for (const PositionKey& entry : positionKeys) {
        if (entry.evdev == evdev) return entry.key;
    }
    // A layout of another script (Cyrillic, Greek) still has its letter keys
    // where the platform expects them; a Latin-1 character of a virtual
    // keyboard that happens to sit there is no letter key.
    const unsigned letterRows[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                   KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                   KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    for (unsigned letter = 0; letter < 26; ++letter) {
        if (letterRows[letter] == evdev && symbol > 0xFF) return WORD('A' + letter);
    }
    return kUnmappedKey;
}

}  // namespace velquin::shared
