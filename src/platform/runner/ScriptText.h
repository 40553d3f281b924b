// Text checks for the input script: its texts must be UTF-8, and what a
// message quotes from a bad line stays short and shows every byte.
#pragma once

#include <string>
#include <string_view>

namespace velquin::runner {

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF,
// no sequence cut short.
bool isUtf8(std::string_view text);

// 'text' in single quotes: at most kQuotedCharacters characters, then "...";
// control characters (C0 and C1) and bytes that are not UTF-8 as \xNN, so that a NUL or an
// escape sequence in a script cannot cut or garble the message.
std::string quoteForMessage(std::string_view text);

inline constexpr size_t kQuotedCharacters = 40;

}  // namespace velquin::runner
