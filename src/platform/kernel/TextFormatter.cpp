/*
 * Expands a printf-like format into text and, beside it, keeps a list of the arguments it
 * consumed. formatText copies plain characters and at each '%' lets readConversion parse the
 * options, then takes one argument of the width that the options ask for. Numbers pass through
 * digitsOf and layOutNumber, and pad adds the blanks last. The position in the format is shared by
 * reference, so each reader leaves it just behind what it read.
 */
#include "TextFormatter.h"

#include <algorithm>
#include <cstring>

namespace velquin::kernel {

namespace {

constexpr size_t kMaximumLength = 1023;

struct Conversion {
    bool leftAligned = false;
    bool zeroPadded = false;
    bool hexPrefix = false;
    size_t width = 0;
    int precision = -1;  // -1: none given
    bool isLong = false;
    char type = 0;
};

// A width or precision beyond the output's length could only pad what is cut
// off anyway, so it stops there instead of asking for gigabytes of blanks.
size_t readNumber(const char*& p) {
    // The cap applies after each digit, so n stays at 1024 or below and n * 10 cannot overflow. No
    // digits at all give 0.
    size_t n = 0;
    while (*p >= '0' && *p <= '9') n = std::min(n * 10 + size_t(*p++ - '0'), kMaximumLength + 1);
    return n;
}

// Reads the part after '%' up to and including the type letter.
Conversion readConversion(const char*& p) {
    Conversion c;
    for (;; ++p) {
        if (*p == '-')
            c.leftAligned = true;
        else if (*p == '0')
            c.zeroPadded = true;
        else if (*p == '#')
            c.hexPrefix = true;
        else
            break;
    }
    c.width = readNumber(p);
    if (*p == '.') {
        ++p;
        // A '.' without digits gives precision 0, not -1, so "%.s" shows nothing of its text.
        c.precision = int(readNumber(p));
    }
    // An 'h' is skipped and changes nothing: 16 bits are the default.
    if (*p == 'l' || *p == 'h') c.isLong = *p++ == 'l';
    c.type = *p;
    // At the end of the format p stays on the NUL, so the loop in formatText stops there instead
    // of running past it.
    if (*p) ++p;
    return c;
}

std::string digitsOf(uint32_t value, bool hex, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    uint32_t base = hex ? 16 : 10;
    std::string out;
    // The body runs once even for 0, which gives "0" and not an empty text.
    do {
        out.insert(out.begin(), digits[value % base]);
        value /= base;
    } while (value);
    return out;
}

// Sign or prefix, then zeros, then digits, padded to the width.
std::string layOutNumber(const Conversion& c, std::string prefix, std::string digits) {
    if (c.precision >= 0 && digits.size() < size_t(c.precision))
        digits.insert(0, size_t(c.precision) - digits.size(), '0');
    size_t length = prefix.size() + digits.size();
    // Zeros go between the prefix and the digits: "%#06x" with 31 has prefix "0x" and digits "1f",
    // so two zeros make "0x001f". A '-' turns this off and leaves the filling to pad.
    if (length < c.width && c.zeroPadded && !c.leftAligned) digits.insert(0, c.width - length, '0');
    return prefix + digits;
}

std::string pad(const Conversion& c, std::string text) {
    if (text.size() >= c.width) return text;
    std::string blanks(c.width - text.size(), ' ');
    return c.leftAligned ? text + blanks : blanks + text;
}

}  // namespace

FormattedText formatText(const char* format, va_list arguments) {
    FormattedText result;
    std::string& out = result.text;
    // A null format gives an empty text. Once the text is full, the remaining conversions are
    // neither read nor recorded.
    for (const char* p = format; p && *p && out.size() < kMaximumLength;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        ++p;
        Conversion c = readConversion(p);
        switch (c.type) {
            case 'd':
            case 'i': {
                // Without 'l' the low 16 bits count as signed: 40000 becomes -25536.
                int32_t value = c.isLong ? va_arg(arguments, int32_t) : int16_t(va_arg(arguments, int));
                result.arguments.emplace_back(int64_t(value));
                // Negated as unsigned, because the lowest int32_t has no positive counterpart; it
                // gives 2147483648 here.
                uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
                out += pad(c, layOutNumber(c, value < 0 ? "-" : "", digitsOf(magnitude, false, false)));
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                uint32_t value = c.isLong ? va_arg(arguments, uint32_t) : uint16_t(va_arg(arguments, int));
                result.arguments.emplace_back(int64_t(value));
                bool hex = c.type != 'u';
                // Zero gets no prefix, even with '#'.
                std::string prefix = hex && c.hexPrefix && value ? (c.type == 'X' ? "0X" : "0x") : "";
                out += pad(c, layOutNumber(c, prefix, digitsOf(value, hex, c.type == 'X')));
                break;
            }
            case 'c': {
                char value = char(va_arg(arguments, int));
                result.arguments.emplace_back(int64_t(uint8_t(value)));
                out += pad(c, std::string(1, value));
                break;
            }
            case 's': {
                const char* text = va_arg(arguments, const char*);
                if (!text) {
                    result.arguments.emplace_back(std::monostate{});
                    out += pad(c, "(null)");
                    break;
                }
                size_t length = std::strlen(text);
                if (c.precision >= 0 && length > size_t(c.precision)) length = size_t(c.precision);
                // The record holds the text after the precision's cut but without blanks: "%-5.2s"
                // with "abc" records "ab".
                result.arguments.emplace_back(std::string(text, length));
                out += pad(c, std::string(text, length));
                break;
            }
            case 0: break;           // a '%' at the very end
            default: out += c.type;  // "%%", and what the platform did with a letter it did not know
        }
    }
    // The loop checks the length only between conversions, so the last one can overshoot: 1000
    // characters and then "%100d" make 1100.
    if (out.size() > kMaximumLength) out.resize(kMaximumLength);
    return result;
}

}  // namespace velquin::kernel
