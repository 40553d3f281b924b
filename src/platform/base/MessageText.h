// Text that a message quotes from outside (a bad line of an input script,
// an option's value, a variable of the environment) stays short and shows
// every byte, so that a NUL or an escape sequence cannot cut or garble the
// message or the terminal it is shown on.
#pragma once

#include <string>
#include <string_view>

namespace velquin {

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF,
// no sequence cut short.
bool isUtf8(std::string_view text);

// 'text' in single quotes (or in `quote`): at most kQuotedCharacters
// characters, then "..."; control characters (C0 and C1), bytes that are not
// UTF-8, the quote itself and the backslash as \xNN.
std::string quoteForMessage(std::string_view text, char quote = '\'');

inline constexpr size_t kQuotedCharacters = 40;

}  // namespace velquin
