/*
 * Converts text between code page 1252 and UTF-8 and compares it without regard to case. Both
 * directions go through Unicode code points and share one table for the bytes 0x80 to 0x9F; the
 * other bytes equal their code points. Comparison works on the single bytes after toUpper, without
 * any conversion.
 */
#include "CodePage1252.h"

namespace velquin::cp1252 {

namespace {

constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough, since no code point from toUnicode exceeds 0xFFFF: 0x20AC becomes E2 82
// AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

uint8_t fromUnicode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return uint8_t(c);
    // The position in the table gives the byte back: 0x20AC stands at index 0 and yields 0x80.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c) return uint8_t(0x80 + i);
    return '?';
}

}  // namespace

char32_t toUnicode(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

std::string toUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) appendUtf8(out, toUnicode(uint8_t(c)));
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        uint8_t lead = uint8_t(utf8[i]);
        char32_t c = lead;
        size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            c = lead & 0x1F;
        }
        // Each following byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k) c = (c << 6) | (uint8_t(utf8[i + k]) & 0x3F);
        out += char(fromUnicode(c));
        i += length;
    }
    return out;
}

uint8_t toUpper(uint8_t byte) {
    if (byte >= 'a' && byte <= 'z') return byte - 0x20;
    // 0xF7 is the division sign, not a letter, and must stay as it is.
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return byte - 0x20;
    switch (byte) {
        case 0x9A: return 0x8A;
        case 0x9C: return 0x8C;
        case 0x9E: return 0x8E;
        case 0xFF: return 0x9F;
        default: return byte;
    }
}

int compareWithoutCase(std::string_view first, std::string_view second) {
    size_t length = first.size() < second.size() ? first.size() : second.size();
    for (size_t i = 0; i < length; ++i) {
        int difference = int(toUpper(uint8_t(first[i]))) - int(toUpper(uint8_t(second[i])));
        if (difference != 0) return difference;
    }
    // With equal beginnings the shorter text sorts first: "AB" before "abc".
    if (first.size() == second.size()) return 0;
    return first.size() < second.size() ? -1 : 1;
}

}  // namespace velquin::cp1252
