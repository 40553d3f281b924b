// The stored form of a password, against the rules it is made by. The
// expected texts were worked out from those rules apart from this code,
// with the byte "o" (0x6F) as the scrambler's constant; they are the stored
// format, so a change here breaks every password already stored.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "password/PasswordEncoding.h"
#include "support/TestPlatform.h"

namespace {

std::string encoded(const std::string& typed) {
    char buffer[21] = {};
    std::memcpy(buffer, typed.data(), typed.size());
    EncodePassword(buffer);
    // A NUL inside the stored form shortens it.
    return buffer;
}

struct EncodingCase {
    const char* what;
    std::string typed;
    std::string stored;
};

const EncodingCase encodingCases[] = {
    {"the empty text stays empty", "", ""},
    {"one character: only the steps with the length and the constant", "a", "/"},
    {"... upper-cased first", "A", "/"},
    {"... the constant's step refused, the length's taken", "z", "5"},
    {"two characters: forward and backward pass", "ab", "Ao"},
    {"twenty characters", "abcdefghijklmnopqrst", ".>FhxV.si\\75ZkcJ)/Ah"},
    {"twenty digits", "12345678901234567890", "&x}#567890123-56k\\uL"},
    {"letters in both cases", "Geheim", "Ckc+n'"},
    {"... all capitals give the same", "GEHEIM", "Ckc+n'"},
    {"umlauts are upper-cased by the Windows character set, sharp s stays", "\xE4\xF6\xFC\xDF", "\xAB\xA3\xDAz"},
    {"... and their capitals give the same", "\xC4\xD6\xDC\xDF", "\xAB\xA3\xDAz"},
    {"a blank is scrambled like any byte", "a b", "mCb"},
    {"a byte that no step may change stays, though acceptable", "~", "~"},
    {"... and one that is not acceptable stays as typed (the euro sign)",
     "R\x84\x80"
     "7",
     "98\x80\xDB"},
};

TEST(PasswordEncoding, GivesTheStoredFormOfTheRules) {
    velquin::testing::TestPlatform platform;
    for (const auto& c : encodingCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(encoded(c.typed), c.stored);
    }
}

TEST(PasswordEncoding, KeepsTheLengthAndBringsInOnlyAcceptableBytes) {
    velquin::testing::TestPlatform platform;
    // Every byte alone, after every third byte, and twenty times over.
    std::vector<std::string> texts;
    for (int first = 1; first < 256; ++first) {
        texts.push_back(std::string(1, char(first)));
        texts.push_back(std::string(20, char(first)));
        for (int second = 1; second < 256; second += 3) texts.push_back({char(second), char(first)});
    }
    for (const auto& typed : texts) {
        std::string upper = typed;
        AnsiUpper(upper.data());
        std::string stored = encoded(typed);
        ASSERT_EQ(stored.size(), typed.size()) << "a NUL in the stored form " << stored;
        ASSERT_EQ(encoded(typed), stored) << "the encoding is not deterministic";
        for (size_t i = 0; i < stored.size(); ++i) {
            if (stored[i] == upper[i]) continue;
            ASSERT_TRUE(IsAcceptableByte(BYTE(stored[i]))) << "byte " << i << " of " << stored;
        }
    }
}

TEST(PasswordEncoding, AcceptsTheRangesOfTheStoredLineAndNothingElse) {
    const struct {
        BYTE first, last;
        bool acceptable;
    } ranges[] = {
        {0x00, 0x20, false}, {0x21, 0x3C, true}, {0x3D, 0x3D, false}, {0x3E, 0x5A, true},
        {0x5B, 0x5B, false}, {0x5C, 0x5C, true}, {0x5D, 0x5D, false}, {0x5E, 0x7E, true},
        {0x7F, 0x90, false}, {0x91, 0x92, true}, {0x93, 0x9F, false}, {0xA0, 0xFF, true},
    };
    int acceptable = 0;
    for (const auto& range : ranges)
        for (int value = range.first; value <= range.last; ++value) {
            EXPECT_EQ(bool(IsAcceptableByte(BYTE(value))), range.acceptable) << "byte " << value;
            acceptable += range.acceptable;
        }
    EXPECT_EQ(acceptable, 189);
}

TEST(PasswordEncoding, TryXorByteChangesTheByteOnlyToAnAcceptableOne) {
    const struct {
        BYTE byte;
        WORD value;
        WORD changed;
        BYTE result;
    } cases[] = {
        {'A', 1, 1, '@'},           {'A', 0x0101, 1, '@'},  // only the low 8 bits count
        {'A', 'A' ^ ' ', 0, 'A'},                           // a blank is refused
        {'A', 'A' ^ '=', 0, 'A'},                           // so are "=", "[" and "]"
        {'A', 'A' ^ 0x80, 0, 'A'},                          // and 0x7F to 0x90
        {'A', 'A' ^ 0x91, 1, 0x91},                         // but the single quotes pass
        {'A', 0, 1, 'A'},                                   // XOR with 0 is a change to an acceptable byte
        {' ', 0, 0, ' '},                                   // and to an unacceptable one is not
    };
    for (const auto& c : cases) {
        BYTE byte = c.byte;
        EXPECT_EQ(TryXorByte(&byte, c.value), c.changed) << int(c.byte) << " ^ " << c.value;
        EXPECT_EQ(byte, c.result) << int(c.byte) << " ^ " << c.value;
    }
}

}  // namespace
