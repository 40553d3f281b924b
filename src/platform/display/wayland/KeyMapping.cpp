#include "KeyMapping.h"

#include <linux/input-event-codes.h>

namespace velquin::wayland {

namespace {

// The punctuation keys' codes, as the platform's keyboard drivers give them.
enum : WORD {
    keySemicolon = 0xBA,
    keyPlus = 0xBB,
    keyComma = 0xBC,
    keyMinus = 0xBD,
    keyPeriod = 0xBE,
    keySlash = 0xBF,
    keyBackQuote = 0xC0,
    keyOpenBracket = 0xDB,
    keyBackslash = 0xDC,
    keyCloseBracket = 0xDD,
    keyQuote = 0xDE,
    keyLessThan = 0xE2,
};

struct PositionKey {
    unsigned evdev;
    WORD key;
};

// By position, as the platform's keyboard drivers name the keys that are
// not letters: these keys mean the same whatever the layout prints on them.
// The letters' positions are those of the US layout, for layouts that print
// no Latin letter on a key.
constexpr PositionKey positionKeys[] = {
    {KEY_ENTER, VK_RETURN},       {KEY_KPENTER, VK_RETURN},     {KEY_ESC, VK_ESCAPE},
    {KEY_BACKSPACE, VK_BACK},     {KEY_TAB, VK_TAB},            {KEY_SPACE, VK_SPACE},
    {KEY_LEFTSHIFT, VK_SHIFT},    {KEY_RIGHTSHIFT, VK_SHIFT},   {KEY_LEFTCTRL, VK_CONTROL},
    {KEY_RIGHTCTRL, VK_CONTROL},  {KEY_LEFTALT, VK_MENU},       {KEY_RIGHTALT, VK_MENU},
    {KEY_HOME, VK_HOME},          {KEY_END, VK_END},            {KEY_LEFT, VK_LEFT},
    {KEY_RIGHT, VK_RIGHT},        {KEY_UP, VK_UP},              {KEY_DOWN, VK_DOWN},
    {KEY_DELETE, VK_DELETE},      {KEY_INSERT, VK_INSERT},      {KEY_PAGEUP, VK_PRIOR},
    {KEY_PAGEDOWN, VK_NEXT},      {KEY_PAUSE, VK_PAUSE},        {KEY_CAPSLOCK, VK_CAPITAL},
    {KEY_SYSRQ, VK_SNAPSHOT},     {KEY_NUMLOCK, VK_NUMLOCK},    {KEY_SCROLLLOCK, VK_SCROLL},
    {KEY_KPASTERISK, VK_MULTIPLY}, {KEY_KPPLUS, VK_ADD},        {KEY_KPMINUS, VK_SUBTRACT},
    {KEY_KPDOT, VK_DECIMAL},      {KEY_KPSLASH, VK_DIVIDE},     {KEY_CLEAR, VK_CLEAR},
    {KEY_KP0, VK_NUMPAD0},        {KEY_KP1, VK_NUMPAD0 + 1},    {KEY_KP2, VK_NUMPAD0 + 2},
    {KEY_KP3, VK_NUMPAD0 + 3},    {KEY_KP4, VK_NUMPAD0 + 4},    {KEY_KP5, VK_NUMPAD0 + 5},
    {KEY_KP6, VK_NUMPAD0 + 6},    {KEY_KP7, VK_NUMPAD0 + 7},    {KEY_KP8, VK_NUMPAD0 + 8},
    {KEY_KP9, VK_NUMPAD0 + 9},    {KEY_F1, VK_F1},              {KEY_F2, VK_F1 + 1},
    {KEY_F3, VK_F1 + 2},          {KEY_F4, VK_F1 + 3},          {KEY_F5, VK_F1 + 4},
    {KEY_F6, VK_F1 + 5},          {KEY_F7, VK_F1 + 6},          {KEY_F8, VK_F1 + 7},
    {KEY_F9, VK_F1 + 8},          {KEY_F10, VK_F1 + 9},         {KEY_F11, VK_F1 + 10},
    {KEY_F12, VK_F1 + 11},        {KEY_1, '1'},                 {KEY_2, '2'},
    {KEY_3, '3'},                 {KEY_4, '4'},                 {KEY_5, '5'},
    {KEY_6, '6'},                 {KEY_7, '7'},                 {KEY_8, '8'},
    {KEY_9, '9'},                 {KEY_0, '0'},                 {KEY_SEMICOLON, keySemicolon},
    {KEY_EQUAL, keyPlus},         {KEY_COMMA, keyComma},        {KEY_MINUS, keyMinus},
    {KEY_DOT, keyPeriod},         {KEY_SLASH, keySlash},        {KEY_GRAVE, keyBackQuote},
    {KEY_LEFTBRACE, keyOpenBracket}, {KEY_BACKSLASH, keyBackslash}, {KEY_RIGHTBRACE, keyCloseBracket},
    {KEY_APOSTROPHE, keyQuote},   {KEY_102ND, keyLessThan},     {KEY_A, 'A'},
    {KEY_B, 'B'},                 {KEY_C, 'C'},                 {KEY_D, 'D'},
    {KEY_E, 'E'},                 {KEY_F, 'F'},                 {KEY_G, 'G'},
    {KEY_H, 'H'},                 {KEY_I, 'I'},                 {KEY_J, 'J'},
    {KEY_K, 'K'},                 {KEY_L, 'L'},                 {KEY_M, 'M'},
    {KEY_N, 'N'},                 {KEY_O, 'O'},                 {KEY_P, 'P'},
    {KEY_Q, 'Q'},                 {KEY_R, 'R'},                 {KEY_S, 'S'},
    {KEY_T, 'T'},                 {KEY_U, 'U'},                 {KEY_V, 'V'},
    {KEY_W, 'W'},                 {KEY_X, 'X'},                 {KEY_Y, 'Y'},
    {KEY_Z, 'Z'},
};

// xkb's keycodes are the kernel's plus 8.
constexpr xkb_keycode_t kEvdevOffset = 8;

}  // namespace

WORD virtualKeyOf(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_keycode_t code) {
    // The digit row gives digits on every layout, shifted or not, even where
    // its first level is something else (the French layout's row).
    const unsigned evdev = code - kEvdevOffset;
    const bool digitRow = evdev >= KEY_1 && evdev <= KEY_0;
    // Letters follow the layout (the key that prints "Z" is 'Z').
    const xkb_keysym_t* symbols = nullptr;
    if (!digitRow && xkb_keymap_key_get_syms_by_level(keymap, code, layout, 0, &symbols) == 1) {
        const xkb_keysym_t symbol = symbols[0];
        if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) return WORD('A' + (symbol - XKB_KEY_a));
        if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z) return WORD('A' + (symbol - XKB_KEY_A));
    }
    for (const PositionKey& entry : positionKeys) {
        if (entry.evdev == evdev) return entry.key;
    }
    return kUnmappedKey;
}

}  // namespace velquin::wayland
