/*
 * Converts between a dialog field's text and a 16-bit number, signed or unsigned.
 */
#include "DialogIntegers.h"

namespace velquin::dialogs {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::optional<UINT> parseDialogInteger(std::string_view text, bool isSigned) {
    size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;
    bool negative = false;
    if (isSigned && at < text.size() && text[at] == '-') {
        negative = true;
        ++at;
    }
    long value = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        // With "99999" the value reaches 99999 at the fifth digit and is cut to 65536, which stays
        // out of range with either sign. Without the cut a long row of digits would overflow.
        value = value * 10 + (text[at] - '0');
        // Past every 16-bit value already: stop growing, the range check refuses it.
        if (value > 65536) value = 65536;
    }
    while (at < text.size() && isBlank(text[at])) ++at;
    // Refuses an empty text, a lone "-" and anything left over, as in "12a".
    if (digits == 0 || at != text.size()) return std::nullopt;
    if (negative) value = -value;
    long lowest = isSigned ? -32768 : 0;
    long highest = isSigned ? 32767 : 65535;
    if (value < lowest || value > highest) return std::nullopt;
    return UINT(value);
}

std::string formatDialogInteger(UINT value, bool isSigned) {
    // The cast reads the low 16 bits as signed: 65535 gives "-1".
    if (isSigned) return std::to_string(short(value));
    return std::to_string(value);
}

}  // namespace velquin::dialogs
