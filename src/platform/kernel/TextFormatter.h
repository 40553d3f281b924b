// wsprintf's formatting: %[-][0][#][width][.precision][l]type with the
// types c, d, i, u, x, X, s and %%. A 16-bit program pushed 16-bit values
// for its plain ints, so an argument without 'l' counts with its low 16
// bits; with 'l' it is a 32-bit LONG or DWORD.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace velquin::kernel {

struct FormattedText {
    // At most 1023 characters: the platform's wsprintf wrote no more than 1024 bytes.
    std::string text;
    // The arguments as the format read them, for the trace: numbers, texts,
    // and std::monostate for a null text.
    std::vector<std::variant<int64_t, std::string, std::monostate>> arguments;
};

FormattedText formatText(const char* format, va_list arguments);

}  // namespace velquin::kernel
