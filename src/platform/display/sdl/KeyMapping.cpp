#include "KeyMapping.h"

namespace velquin::sdl {

namespace {

// The platform's codes that windows.h leaves out, as the platform documents them.
enum : WORD {
    keyClear = 0x0C,
    keyPause = 0x13,
    keyCapsLock = 0x14,
    keyPageUp = 0x21,
    keyPageDown = 0x22,
    keyPrintScreen = 0x2C,
    keyInsert = 0x2D,
    keyNumpad0 = 0x60,
    keyMultiply = 0x6A,
    keyAdd = 0x6B,
    keySubtract = 0x6D,
    keyDecimal = 0x6E,
    keyDivide = 0x6F,
    keyNumLock = 0x90,
    keyScrollLock = 0x91,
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

struct ScancodeKey {
    SDL_Scancode scancode;
    WORD key;
};

// By position, as the platform's keyboard drivers name the keys that are
// not letters: these keys mean the same whatever the layout prints on them.
constexpr ScancodeKey scancodeKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},       {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},       {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},             {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},        {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},       {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},           {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_MODE, VK_MENU},           {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_END, VK_END},             {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},         {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_DOWN, VK_DOWN},           {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_INSERT, keyInsert},       {SDL_SCANCODE_PAGEUP, keyPageUp},
    {SDL_SCANCODE_PAGEDOWN, keyPageDown},   {SDL_SCANCODE_PAUSE, keyPause},
    {SDL_SCANCODE_CAPSLOCK, keyCapsLock},   {SDL_SCANCODE_PRINTSCREEN, keyPrintScreen},
    {SDL_SCANCODE_NUMLOCKCLEAR, keyNumLock}, {SDL_SCANCODE_SCROLLLOCK, keyScrollLock},
    {SDL_SCANCODE_KP_MULTIPLY, keyMultiply}, {SDL_SCANCODE_KP_PLUS, keyAdd},
    {SDL_SCANCODE_KP_MINUS, keySubtract},   {SDL_SCANCODE_KP_PERIOD, keyDecimal},
    {SDL_SCANCODE_KP_DIVIDE, keyDivide},    {SDL_SCANCODE_CLEAR, keyClear},
    {SDL_SCANCODE_SEMICOLON, keySemicolon}, {SDL_SCANCODE_EQUALS, keyPlus},
    {SDL_SCANCODE_COMMA, keyComma},         {SDL_SCANCODE_MINUS, keyMinus},
    {SDL_SCANCODE_PERIOD, keyPeriod},       {SDL_SCANCODE_SLASH, keySlash},
    {SDL_SCANCODE_GRAVE, keyBackQuote},     {SDL_SCANCODE_LEFTBRACKET, keyOpenBracket},
    {SDL_SCANCODE_BACKSLASH, keyBackslash}, {SDL_SCANCODE_RIGHTBRACKET, keyCloseBracket},
    {SDL_SCANCODE_APOSTROPHE, keyQuote},    {SDL_SCANCODE_NONUSBACKSLASH, keyLessThan},
};

}  // namespace

WORD virtualKeyOf(const SDL_Keysym& key) {
    // Letters follow the layout (the key that prints "Z" is 'Z'); keys whose
    // layout gives no Latin letter fall back to their position.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return WORD('A' + (key.sym - SDLK_a));
    SDL_Scancode code = key.scancode;
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return WORD('A' + (code - SDL_SCANCODE_A));
    // The digit row gives digits on every layout, shifted or not.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return WORD('1' + (code - SDL_SCANCODE_1));
    if (code == SDL_SCANCODE_0) return '0';
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return WORD(VK_F1 + (code - SDL_SCANCODE_F1));
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return WORD(keyNumpad0 + 1 + (code - SDL_SCANCODE_KP_1));
    if (code == SDL_SCANCODE_KP_0) return keyNumpad0;
    for (const ScancodeKey& entry : scancodeKeys) {
        if (entry.scancode == code) return entry.key;
    }
    return kUnmappedKey;
}

bool comesFromItsKey(unsigned char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == ' ';
}

}  // namespace velquin::sdl
