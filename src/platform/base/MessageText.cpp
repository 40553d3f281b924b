/*
 * Checks text for strict UTF-8 and renders it for messages in printable form. Both public
 * functions walk the text from the front, asking one helper for the length of the next sequence
 * and dropping that many bytes. A length of 0 ends the check with false, but in quoting it makes a
 * single escaped byte.
 */
#include "MessageText.h"

#include <cstdint>
#include <cstdio>

namespace velquin {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
size_t sequenceLength(std::string_view text) {
    // Needs a non-empty text, as both callers ensure.
    auto byte = [&](size_t i) { return uint8_t(text[i]); };
    uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // The second byte rules out overlong forms, surrogates and code points beyond U+10FFFF.
    uint8_t second = byte(1);
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second > 0x9F) return 0;
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second > 0x8F) return 0;
    return length;
}

void appendByte(std::string& out, uint8_t byte) {
    // Four characters and the terminating NUL that snprintf writes.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
}

}  // namespace

bool isUtf8(std::string_view text) {
    while (!text.empty()) {
        size_t length = sequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string quoteForMessage(std::string_view text, char quote) {
    std::string out(1, quote);
    for (size_t characters = 0; !text.empty(); ++characters) {
        // Tested before the next character is added, so a text of exactly 40 characters gets no
        // dots. An escaped bad byte counts as one character.
        if (characters == kQuotedCharacters) {
            out += "...";
            break;
        }
        size_t length = sequenceLength(text);
        uint8_t lead = uint8_t(text[0]);
        // U+0080 to U+009F are encoded as C2 80 to C2 9F, so U+0085 comes out as \xC2\x85.
        bool c1Control = length == 2 && lead == 0xC2 && uint8_t(text[1]) < 0xA0;
        if (length == 0 || lead < 0x20 || lead == 0x7F || lead == uint8_t(quote) || lead == '\\') {
            appendByte(out, lead);
            // Moves past a bad byte, whose length of 0 would keep the loop in place.
            length = 1;
        } else if (c1Control) {
            appendByte(out, lead);
            appendByte(out, uint8_t(text[1]));
        } else {
            out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return out + quote;
}

}  // namespace velquin
