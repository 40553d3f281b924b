// Text in the Windows ANSI code page 1252, the platform's character set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velquin::cp1252 {

// The Unicode code point of a byte; bytes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
char32_t toUnicode(uint8_t byte);

// UTF-8 of a code page 1252 text.
std::string toUtf8(std::string_view text);

// Code page 1252 of a UTF-8 text; a character the code page lacks becomes '?'.
std::string fromUtf8(std::string_view utf8);

// Upper case by the code page's rules (a-z, accented letters, s/oe/z with caron, y diaeresis).
uint8_t toUpper(uint8_t byte);

// Compares byte by byte after toUpper: below 0, 0 or above 0 by the first
// difference, as the platform's case-blind comparisons (lstrcmpi, profile
// sections and keys) do.
int compareWithoutCase(std::string_view first, std::string_view second);
inline bool equalWithoutCase(std::string_view first, std::string_view second) {
    return first.size() == second.size() && compareWithoutCase(first, second) == 0;
}

}  // namespace velquin::cp1252
