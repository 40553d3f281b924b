// Text operations by the rules of code page 1252, and wsprintf's formats.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "support/TestPlatform.h"
#include "windows.h"

namespace velquin {
namespace {

// Most accented letters move down by 0x20, as 0xE4 to 0xC4, but 0xFF goes to 0x9F and 0x9A to
// 0x8A. The division sign 0xF7 sits among the letters and must stay, as must 0xDF and 0xB5, which
// have no capital in the code page.
TEST(Text, AnsiUpperMapsTheCodePagesLettersInPlace) {
    testing::TestPlatform test;
    char text[] = "az AZ 09 \xE0\xE4\xF6\xFC\xFE \xF7 \xFF\x9A\x9C\x9E \xDF\xB5\xAA\xBA\x83 \x80";
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_STREQ(text, "AZ AZ 09 \xC0\xC4\xD6\xDC\xDE \xF7 \x9F\x8A\x8C\x8E \xDF\xB5\xAA\xBA\x83 \x80");
    // A pointer whose value is just a small number is taken as a single character and comes back
    // the same way, so nothing may be read through it.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t(0xE4)))), 0xC4u);
}

// Upper-casing, not lower-casing, decides the order of the signs between the cases: "_" is 0x5F,
// above "A" at 0x41 but below "a" at 0x61. Bytes count as unsigned, so 0xE4, compared as 0xC4,
// comes after "z", compared as 0x5A.
TEST(Text, LstrcmpiComparesBytesAfterUpperCasing) {
    testing::TestPlatform test;
    struct Case {
        const char* first;
        const char* second;
        int sign;
    };
    const Case cases[] = {
        {"/s", "/S", 0},   {"/C", "/c", 0},  {"", "", 0},         {"/s ", "/s", 1},    {"/s", "/s ", -1},
        {"a", "b", -1},    {"B", "a", 1},    {"\xE4", "\xC4", 0}, {"\xFF", "\x9F", 0}, {"\x9A", "\x8A", 0},
        {"\xDF", "SS", 1}, {"\xE4", "z", 1}, {"\xF7", "\xD7", 1}, {"_", "a", 1},
    };
    for (const auto& c : cases) {
        short result = lstrcmpi(c.first, c.second);
        // Reduces the result to -1, 0 or 1, since the size of a nonzero result is not part of the
        // rule.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << '"' << c.first << "\" vs \"" << c.second << '"';
    }
    EXPECT_EQ(lstrlen("Zar4 Olv\xE4"), 9);
    EXPECT_EQ(lstrlen(""), 0);
}

// The C++ type of an argument sets its width: without the l prefix a value is read as 16 bits, so
// short(-1) prints as 65535 under %u. The returned count leaves out the terminator.
TEST(Text, WsprintfFormats) {
    testing::TestPlatform test;
    using Call = std::function<short(LPSTR)>;
    struct Case {
        const char* expected;
        Call call;
    };
    const Case cases[] = {
        {"-1", [](LPSTR b) { return wsprintf(b, "%d", short(-1)); }},
        {"-1", [](LPSTR b) { return wsprintf(b, "%d", WORD(65535)); }},  // 16 bits, as pushed
        {"65535", [](LPSTR b) { return wsprintf(b, "%u", short(-1)); }},
        {"-32768 32767", [](LPSTR b) { return wsprintf(b, "%d %i", short(-32768), short(32767)); }},
        {"ff FF 0xff", [](LPSTR b) { return wsprintf(b, "%x %X %#x", 255, 255, 255); }},
        {"   42|42   |-0042|007", [](LPSTR b) { return wsprintf(b, "%5d|%-5d|%05d|%.3u", 42, 42, -42, 7); }},
        {"100000 4000000000 -2",
         [](LPSTR b) { return wsprintf(b, "%ld %lu %ld", LONG(100000), DWORD(4000000000u), LONG(-2)); }},
        {"12345678", [](LPSTR b) { return wsprintf(b, "%lx", DWORD(0x12345678)); }},
        {"A%\xE4", [](LPSTR b) { return wsprintf(b, "%c%%%c", 'A', char('\xE4')); }},
        {"[  abc|abc  |ab]", [](LPSTR b) { return wsprintf(b, "[%5s|%-5s|%.2s]", "abc", "abc", "abc"); }},
        {"Speed=100.", [](LPSTR b) { return wsprintf(b, "%s=%d.", "Speed", 100); }},
        {"no conversions", [](LPSTR b) { return wsprintf(b, "no conversions"); }},
    };
    for (const auto& c : cases) {
        // The preset text makes a call that writes nothing fail the comparison.
        char buffer[64] = "untouched";
        EXPECT_EQ(c.call(buffer), short(std::strlen(c.expected))) << c.expected;
        EXPECT_STREQ(buffer, c.expected);
    }

    // The platform wrote at most 1024 bytes.
    std::string longText(2000, 'x');
    // Twice the limit, so that output running past 1024 bytes would still land inside the buffer.
    // The limit includes the terminator: 1023 characters, then the zero at index 1023.
    std::vector<char> buffer(2048, '#');
    EXPECT_EQ(wsprintf(buffer.data(), "%s", longText.c_str()), 1023);
    EXPECT_EQ(buffer[1023], '\0');
    // Widths and precisions beyond that pad only what is cut off.
    EXPECT_EQ(wsprintf(buffer.data(), "%44444444444d", 7), 1023);
    EXPECT_EQ(std::string(buffer.data()), std::string(1023, ' '));
    EXPECT_EQ(wsprintf(buffer.data(), "%.44444444444d", 7), 1023);
    EXPECT_EQ(std::string(buffer.data()), std::string(1023, '0'));
    // This width does not fit even in 64 bits, so parsing it must not wrap round to a small
    // number. The "x" and 1022 spaces fill the room, and the bar after them is cut off.
    EXPECT_EQ(wsprintf(buffer.data(), "%-99999999999999999999999s|", "x"), 1023);
    EXPECT_EQ(std::string(buffer.data()), "x" + std::string(1022, ' '));
}

// The trace lists the finished text first, then the format, then the variable arguments as a
// nested array with their own types. The result 4 is the length of "-1 x".
TEST(Text, TracesTheFormattedTextAndItsArguments) {
    testing::TestPlatform test;
    test.platform().trace().keepInMemory(true);
    char buffer[40];
    wsprintf(buffer, "%d %s", short(-1), "x");
    ASSERT_EQ(test.platform().trace().lines().size(), 1u);
    EXPECT_EQ(test.platform().trace().lines()[0],
              R"({"t":0,"call":"wsprintf","args":["-1 x","%d %s",[-1,"x"]],"result":4})");
}

}  // namespace
}  // namespace velquin
