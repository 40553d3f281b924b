// Every value the program writes into control.ini reads back byte for byte:
// the stored forms of passwords, found with the encoding, and the integers.
// Most of it runs in memory, the writer's line read as the reader reads a
// file; the passwords that the rule concerns go through the real files too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/ProfileFile.h"
#include "kernel/ProfileStore.h"
#include "password/PasswordEncoding.h"
#include "support/TestPlatform.h"

namespace {

using velquin::kernel::ProfileFile;

// What the edit field takes: every byte from the blank up, but DEL.
std::vector<char> typableBytes() {
    std::vector<char> bytes;
    for (int value = 0x20; value <= 0xFF; ++value)
        if (value != 0x7F) bytes.push_back(char(value));
    return bytes;
}

std::string encoded(std::string typed) {
    char buffer[21] = {};
    std::memcpy(buffer, typed.data(), typed.size());
    EncodePassword(buffer);
    return buffer;
}

// The value written over an old one, as the reader hands it out again.
std::string readBack(const std::string& value) {
    ProfileFile file = ProfileFile::parse("[ScreenSaver]\r\nPassword=old\r\n");
    file.setValue("ScreenSaver", "Password", value);
    return ProfileFile::parse(file.bytes()).value("ScreenSaver", "Password").value_or("(missing)");
}

bool quotedPair(const std::string& text) {
    return text.size() >= 2 && (text[0] == '\'' || text[0] == '"') && text.back() == text[0];
}

// A stored form may hold any typable byte (a byte that no step of the
// encoding changed stays as typed), so the alphabet here is the typable one,
// of which the acceptable bytes are a part. (The encoding makes no form of
// one or two characters that the reader would change; three can.)
TEST(StoredValues, TheStoredFormOfEveryPasswordOfOneOrTwoCharactersReadsBackAsWritten) {
    velquin::testing::TestPlatform platform;
    const std::vector<char> bytes = typableBytes();
    auto check = [&](const std::string& typed) {
        std::string stored = encoded(typed);
        ASSERT_EQ(readBack(stored), stored) << "the password " << typed;
    };
    for (char first : bytes) {
        check({first});
        for (char second : bytes) check({first, second});
    }
}

// The reader's rule looks at the ends alone: blanks are trimmed from them,
// then a pair of quotes taken away. So every form of three bytes that begins
// or ends with a quote or a blank covers what it can do to such a value.
TEST(StoredValues, EveryFormOfThreeBytesWithAQuoteOrABlankAtAnEndReadsBackAsWritten) {
    const std::vector<char> bytes = typableBytes();
    auto special = [](char c) { return c == '\'' || c == '"' || c == ' '; };
    size_t checked = 0;
    for (char first : bytes)
        for (char last : bytes) {
            if (!special(first) && !special(last)) continue;
            for (char middle : bytes) {
                std::string form{first, middle, last};
                ASSERT_EQ(readBack(form), form);
                ++checked;
            }
        }
    EXPECT_EQ(checked, size_t(223 * 223 - 220 * 220) * 223);
}

// Passwords of three letters and digits, as people choose them, whose stored
// form is a pair of quotes around something ("hy4" is stored as '|'): through
// the real profile calls the prompt's comparison finds the stored form again.
TEST(StoredValues, ThreeCharacterPasswordsStoredAsAPairOfQuotesReadBackFromTheFile) {
    velquin::testing::TestPlatform platform;
    const std::string characters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<std::string> quoted;
    for (char a : characters)
        for (char b : characters)
            for (char c : characters) {
                std::string stored = encoded({a, b, c});
                if (quotedPair(stored)) quoted.push_back({a, b, c});
            }
    ASSERT_NE(std::find(quoted.begin(), quoted.end(), "hy4"), quoted.end());
    EXPECT_EQ(encoded("hy4"), "'|'");
    for (const auto& typed : quoted) {
        std::string stored = encoded(typed);
        ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", stored.c_str(), "control.ini"));
        char buffer[21];
        GetPrivateProfileString("ScreenSaver", "Password", "", buffer, sizeof buffer, "control.ini");
        EXPECT_EQ(std::string(buffer), stored) << "the password " << typed;
        char entry[21] = {};
        std::memcpy(entry, typed.data(), typed.size());
        EncodePassword(entry);
        EXPECT_EQ(lstrcmpi(entry, buffer), 0) << "the password " << typed;
    }
}

// WriteIntSetting's "%d" of every 16-bit value, read back by the platform's conversion.
TEST(StoredValues, EveryIntegerReadsBackAsTheSame16Bits) {
    velquin::testing::TestPlatform platform;
    for (int value = -32768; value <= 32767; ++value) {
        char text[40];
        wsprintf(text, "%d", short(value));
        std::string back = readBack(text);
        ASSERT_EQ(back, text);
        ASSERT_EQ(velquin::kernel::ProfileStore::parseInt(back), UINT(uint16_t(value)));
    }
}

}  // namespace
