/*
 * Checks the JSON lines that the tracer makes from platform calls, and the code page conversions
 * that its text relies on. A tracer gets its time from a function given to it, so fixed clocks
 * make whole lines comparable. Lines are kept once keepInMemory is switched on, and the argument
 * wrappers decide how a value is written. The last tests check the conversion and upper-casing
 * tables directly.
 */
#include "kernel/Trace.h"

#include <gtest/gtest.h>

#include "base/CodePage1252.h"

namespace velquin {
namespace {

TEST(Trace, WritesCallsWhenTheyReturnWithTheirArgumentsInOrder) {
    uint64_t now = 40;
    Tracer trace([&] { return now; });
    trace.keepInMemory(true);

    POINT points[2] = {{1, 2}, {-3, 4}};
    RECT rect = {0, 0, 640, 480};
    // The result is passed straight after the name but written after the arguments. PointList
    // needs the count because it gets a bare pointer.
    trace.call("Polyline", BOOL(1), HDC(7), json::PointList{points, 2}, short(2));
    // The rectangle the call fills goes under "out", while null holds its place among the
    // arguments.
    trace.callVoidWithOut("GetClientRect", rect, HWND(3), nullptr);
    trace.call("DialogBox", short(-1), HINSTANCE(1), json::ResourceName{MAKEINTRESOURCE(2003)}, HWND(), FARPROC());
    trace.call("lstrcmpi", short(0), json::Text{"/s"}, json::Text{nullptr});
    // Masking hides the text but not its length, which the result 3 still tells.
    trace.call("GetDlgItemText", short(3), json::MaskedText{"abc"});
    // The type decides the sign: the same 16 bits appear as 65535 for a WORD and as -1 for a
    // short.
    trace.call("GetPrivateProfileInt", UINT(0xFFFF), json::Text{"Screen Saver.Velquin"}, WORD(65535), short(-1));

    const auto& lines = trace.lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], R"({"t":40,"call":"Polyline","args":[7,[[1,2],[-3,4]],2],"result":1})");
    EXPECT_EQ(lines[1], R"({"t":40,"call":"GetClientRect","args":[3,null],"result":null,"out":[0,0,640,480]})");
    EXPECT_EQ(lines[2], R"({"t":40,"call":"DialogBox","args":[1,2003,0,0],"result":-1})");
    EXPECT_EQ(lines[3], R"({"t":40,"call":"lstrcmpi","args":["/s",null],"result":0})");
    EXPECT_EQ(lines[4], R"({"t":40,"call":"GetDlgItemText","args":["***"],"result":3})");
    EXPECT_EQ(lines[5],
              R"({"t":40,"call":"GetPrivateProfileInt","args":["Screen Saver.Velquin",65535,-1],"result":65535})");
}

TEST(Trace, WritesProcedureCallsAndCodePageTextAsUnicode) {
    Tracer trace([] { return uint64_t(5); });
    trace.keepInMemory(true);
    trace.enter("SCREENSAVERPROC", HWND(2), UINT(WM_TIMER), WPARAM(200), LPARAM(0));
    trace.leave("SCREENSAVERPROC", LRESULT(0));
    // The byte 0xC4 must come out as the UTF-8 pair C3 84, with the quotes and the newline escaped
    // for JSON.
    trace.call("SetWindowText", nullptr, json::Text{"\xC4ndere \"x\"\n"});
    ASSERT_EQ(trace.lines().size(), 3u);
    EXPECT_EQ(trace.lines()[0], R"({"t":5,"enter":"SCREENSAVERPROC","args":[2,275,200,0]})");
    EXPECT_EQ(trace.lines()[1], R"({"t":5,"leave":"SCREENSAVERPROC","result":0})");
    EXPECT_EQ(trace.lines()[2],
              "{\"t\":5,\"call\":\"SetWindowText\",\"args\":[\"\xC3\x84ndere \\\"x\\\"\\n\"],"
              "\"result\":null}");
}

// Without keepInMemory the tracer stays disabled, and a call leaves no line behind.
TEST(Trace, CostsNothingWhenOff) {
    Tracer trace([] { return uint64_t(0); });
    EXPECT_FALSE(trace.enabled());
    trace.call("Rectangle", BOOL(1), HDC(1), short(0), short(0), short(1), short(1));
    EXPECT_TRUE(trace.lines().empty());
}

// The bytes from 0x80 to 0x9F differ from Latin-1, so they need a table: 0x80 is the euro sign,
// three bytes in UTF-8. A character outside the code page becomes one question mark, not one for
// each of its bytes.
TEST(CodePage1252, MapsTheHighControlsBothWays) {
    EXPECT_EQ(cp1252::toUtf8("\x80\x8A\x9F\xFC"), "\xE2\x82\xAC\xC5\xA0\xC5\xB8\xC3\xBC");
    EXPECT_EQ(cp1252::fromUtf8("\xE2\x82\xAC\xC5\xA0\xC5\xB8\xC3\xBC"), "\x80\x8A\x9F\xFC");
    EXPECT_EQ(cp1252::fromUtf8("\xE4\xB8\x80"), "?");
}

TEST(CodePage1252, UpperCasesByTheCodePagesRules) {
    struct Case {
        uint8_t from;
        uint8_t to;
    };
    // Subtracting 0x20 throughout would turn 0xFF into 0xDF, a different letter, and 0x9A into
    // 0x7A.
    const Case cases[] = {{'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {0xE4, 0xC4}, {0xFC, 0xDC},
                          {0xF7, 0xF7}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0x9A, 0x8A}, {0x9C, 0x8C},
                          {0x9E, 0x8E}, {0xFF, 0x9F}, {'1', '1'},   {0xFE, 0xDE}};
    for (const auto& c : cases) EXPECT_EQ(cp1252::toUpper(c.from), c.to) << int(c.from);
}

}  // namespace
}  // namespace velquin
