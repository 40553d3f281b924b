// Which typed characters a real screen sends as characters of their own.
#pragma once

namespace velquin::shared {

// Whether the platform's TranslateMessage makes this character from the key
// press itself: letters, digits and the blank. Typed text of any other
// character reaches the program as a character of its own.
inline bool comesFromItsKey(unsigned char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == ' ';
}

}  // namespace velquin::shared
