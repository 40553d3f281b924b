// What the real screens' keyboards share: the platform's codes of the
// punctuation keys, and which typed characters go as characters of their own.
#pragma once

#include "windows.h"

namespace velquin::shared {

namespace punctuation {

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

}  // namespace punctuation

// Whether the platform's TranslateMessage makes this character from the key
// press itself: letters, digits and the blank. Typed text of any other
// character reaches the program as a character of its own.
inline bool comesFromItsKey(unsigned char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == ' ';
}

}  // namespace velquin::shared
