#include "KeyMapping.h"

#include "display/shared/KeyCharacters.h"

namespace velquin::x11 {

namespace {

using namespace shared::punctuation;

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
    {SDL_SCANCODE_INSERT, VK_INSERT},       {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},   {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},   {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},   {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},    {SDL_SCANCODE_CLEAR, VK_CLEAR},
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
        return WORD(VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1));
    if (code == SDL_SCANCODE_KP_0) return VK_NUMPAD0;
    for (const ScancodeKey& entry : scancodeKeys) {
        if (entry.scancode == code) return entry.key;
    }
    return kUnmappedKey;
}

}  // namespace velquin::x11
