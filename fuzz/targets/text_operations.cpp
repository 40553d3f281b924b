// The text operations on any bytes. Upper-casing is stable, the case-blind
// comparison is a consistent order, and wsprintf never writes more than the
// platform's 1023 characters, whatever its format asks for.
// Input: OPERATION TEXT NUL OTHER, where OPERATION is a byte: 0 mod 3 is
// AnsiUpper on TEXT, 1 lstrcmpi of TEXT and OTHER, 2 wsprintf with TEXT as
// the format and OTHER as the text of every argument.
#include <cstdarg>

#include "FuzzTarget.h"
#include "base/CodePage1252.h"
#include "kernel/TextFormatter.h"

using namespace velquin;

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(cp1252::toUpper(uint8_t(c)));
    return out;
}

kernel::FormattedText format(const char* text, ...) {
    va_list arguments;
    va_start(arguments, text);
    kernel::FormattedText result = kernel::formatText(text, arguments);
    va_end(arguments);
    return result;
}

// Each conversion takes one argument at most; every argument is the same
// text, which a number conversion reads as the low bits of its address.
constexpr size_t kArguments = 16;

void checkFormat(const std::string& pattern, const char* argument) {
    size_t conversions = 0;
    for (char c : pattern) conversions += c == '%';
    if (conversions > kArguments) return;
    const char* a = argument;
    kernel::FormattedText result = format(pattern.c_str(), a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a);
    FUZZ_CHECK(result.text.size() <= 1023);
    FUZZ_CHECK(result.arguments.size() <= conversions);
}

}  // namespace

VELQUIN_FUZZ_TARGET(text_operations) {
    if (size == 0) return;
    std::string_view input = fuzz::asText(data + 1, size - 1);
    std::string first(fuzz::takeField(input));
    std::string second(input.substr(0, input.find('\0')));
    switch (data[0] % 3) {
        case 0: FUZZ_CHECK(upper(upper(first)) == upper(first)); break;
        case 1: {
            int forward = sign(cp1252::compareWithoutCase(first, second));
            FUZZ_CHECK(forward == -sign(cp1252::compareWithoutCase(second, first)));
            FUZZ_CHECK((forward == 0) == (upper(first) == upper(second)));
            break;
        }
        default: checkFormat(first, second.c_str());
    }
}
