/*
 * Checks the parser that turns a script of timed lines into input events. For good scripts,
 * events() parses the text and describe() writes each event as a short string, which is compared
 * with a table; key() builds the strings for key events. For bad scripts the tests call
 * parseInputScript() themselves and compare the line number and the reason in its problem. The
 * last test goes through readInputScript(), which adds the failures of reading a file.
 */
#include "runner/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestPlatform.h"

namespace velquin::runner {
namespace {

using Kind = InputEvent::Kind;

// One event as a short text, so that a table of expectations reads at a glance.
std::string describe(const ScheduledInput& input) {
    const InputEvent& e = input.event;
    std::string at = std::to_string(input.at) + " ";
    // A lambda, so the button is looked at only for the two button kinds.
    auto button = [&] {
        return std::string(e.button == MouseButton::Left    ? "left"
                           : e.button == MouseButton::Right ? "right"
                                                            : "middle");
    };
    switch (e.kind) {
        case Kind::PointerMove: return at + "move " + std::to_string(e.x) + "," + std::to_string(e.y);
        case Kind::ButtonDown: return at + "down " + button() + " " + std::to_string(e.x) + "," + std::to_string(e.y);
        case Kind::ButtonUp: return at + "up " + button() + " " + std::to_string(e.x) + "," + std::to_string(e.y);
        case Kind::KeyDown: return at + "keydown " + std::to_string(e.virtualKey);
        case Kind::KeyUp: return at + "keyup " + std::to_string(e.virtualKey);
        case Kind::Character: return at + "char " + std::to_string(e.character);
        // A kind the tables do not expect still leaves an entry, so the comparison fails and the
        // event does not go unnoticed.
        default: return at + "other";
    }
}

// A script that fails to parse is reported here, and the function still returns the events there
// are, so the caller's comparison runs as well.
std::vector<std::string> events(std::string_view script, Size screen = {640, 480}) {
    auto result = parseInputScript(script, screen);
    EXPECT_TRUE(result.ok()) << (result.problem ? result.problem->reason : "");
    std::vector<std::string> out;
    for (const auto& e : result.events) out.push_back(describe(e));
    return out;
}

// Must match the form describe() writes: key(100, "down", 'A') gives "100 keydown 65".
std::string key(int at, const char* upOrDown, int vk) {
    return std::to_string(at) + " key" + upOrDown + " " + std::to_string(vk);
}

TEST(InputScript, EachLineBecomesItsEvents) {
    struct Case {
        std::string script;
        std::vector<std::string> expected;
    };
    // The pointer starts in the middle of the screen, 320,240 of 640x480, and buttons act where
    // the last move left it. Moves are clamped to the screen: -3 and 9999 become 0 and 479. A key
    // without a direction goes down and up, and a combination is released in reverse order. Typed
    // letters, digits and blanks become keys, a capital with Shift around it, while other
    // characters such as '!' arrive as one character event, here 33. In code page 1252 the two
    // UTF-8 characters are 252 and 128.
    const Case cases[] = {
        {"# a comment\n\n   \n", {}},
        {"0 down left\n5 up LEFT\n", {"0 down left 320,240", "5 up left 320,240"}},
        {"10 move 5 7\n10 down right\n20 move -3 9999\n30 up middle",
         {"10 move 5,7", "10 down right 5,7", "20 move 0,479", "30 up middle 0,479"}},
        {"100 key a", {key(100, "down", 'A'), key(100, "up", 'A')}},
        {"100 KEY 7 down\r\n200 key f12 UP\r\n", {key(100, "down", '7'), key(200, "up", VK_F12)}},
        {"1 key Escape\n1 key enter down\n1 key BACKSPACE up\n1 key space down\n1 key Delete down",
         {key(1, "down", VK_ESCAPE), key(1, "up", VK_ESCAPE), key(1, "down", VK_RETURN), key(1, "up", VK_BACK),
          key(1, "down", VK_SPACE), key(1, "down", VK_DELETE)}},
        {"50 keys Alt+F4",
         {key(50, "down", VK_MENU), key(50, "down", VK_F4), key(50, "up", VK_F4), key(50, "up", VK_MENU)}},
        {"50 keys ctrl+shift+tab",
         {key(50, "down", VK_CONTROL), key(50, "down", VK_SHIFT), key(50, "down", VK_TAB), key(50, "up", VK_TAB),
          key(50, "up", VK_SHIFT), key(50, "up", VK_CONTROL)}},
        {"9 type aB 1!",
         {key(9, "down", 'A'), key(9, "up", 'A'), key(9, "down", VK_SHIFT), key(9, "down", 'B'), key(9, "up", 'B'),
          key(9, "up", VK_SHIFT), key(9, "down", VK_SPACE), key(9, "up", VK_SPACE), key(9, "down", '1'),
          key(9, "up", '1'), "9 char 33"}},
        // UTF-8 in the file arrives as code page 1252; the blank after the verb
        // is the only one taken away, so the text's own blanks stay.
        {"3 type \xC3\xBC\xE2\x82\xAC \r\n",
         {"3 char 252", "3 char 128", key(3, "down", VK_SPACE), key(3, "up", VK_SPACE)}},
        {"3 type  #", {key(3, "down", VK_SPACE), key(3, "up", VK_SPACE), "3 char 35"}},
        // An editor's byte-order mark is not part of the first line.
        {"\xEF\xBB\xBF"
         "7 key a down",
         {key(7, "down", 'A')}},
    };
    for (const auto& c : cases) EXPECT_EQ(events(c.script), c.expected) << "script: " << c.script;
}

// std::string's own repeat constructor takes a single char, so a character of several bytes needs
// this. A count of zero or less gives an empty string.
std::string repeated(const std::string& text, int times) {
    std::string out;
    while (times-- > 0) out += text;
    return out;
}

// Quotes show at most 40 characters of a token, and every byte that could
// cut or garble the message as \xNN.
TEST(InputScript, AMalformedLineIsReportedWithItsNumberAndReason) {
    struct Case {
        std::string script;
        int line;
        std::string reason;
    };
    // Blank and comment lines count towards the line number, so the bad line after an empty one is
    // number 3. Equal times are allowed and only a step back is refused. The cut at 40 counts
    // characters, not bytes: 41 two-byte letters keep 40 letters, which are 80 bytes. The long
    // line has 65536 letters plus the 8 characters before them, just over 64 KiB. One literal is
    // split after \x9B because the following 1 would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"0 move 1 1\n\n10 jump\n", 3, "unknown event 'jump' (move, down, up, key, keys or type)"},
        {"soon key a", 1, "bad time 'soon' (whole milliseconds from 0)"},
        {"-1 key a", 1, "bad time '-1' (whole milliseconds from 0)"},
        {"100 key a\n# fine\n50 key b", 3, "time 50 is before the previous event's 100"},
        {"10 move 1 x", 1, "bad position '1 x' (whole pixels)"},
        {"10 move 1", 1, "expected move X Y"},
        {"10 key Meta", 1, "unknown key name 'Meta' (nearest: Tab, Left, End; --help lists all names)"},
        {"10 key F13", 1, "unknown key name 'F13' (nearest: F1, F3, F10; --help lists all names)"},
        {"10 key F01", 1, "unknown key name 'F01' (nearest: F1, F11, F2; --help lists all names)"},
        {"10 key a sideways", 1, "bad key action 'sideways' (down or up)"},
        {"10 keys Alt+", 1, "unknown key name '' (--help lists all names)"},
        {"10 keys A+B", 1, "only Shift, Ctrl and Alt can come before '+'"},
        {"10 down wheel", 1, "bad button 'wheel' (left, right or middle)"},
        {"10 up", 1, "expected up left|right|middle"},
        {"10 type", 1, "expected type TEXT"},
        {"10 type \xE4\xB8\xAD", 1, "the text has characters that code page 1252 lacks"},
        {"10 type caf\xE9", 1, "the text is not UTF-8"},           // Latin-1
        {"10 type \xC0\xAF", 1, "the text is not UTF-8"},          // an overlong '/'
        {"10 type \xE0\x80\xAF", 1, "the text is not UTF-8"},      // the same in three bytes
        {"10 type \xED\xA0\x80", 1, "the text is not UTF-8"},      // a surrogate
        {"10 type \xF4\x90\x80\x80", 1, "the text is not UTF-8"},  // beyond U+10FFFF
        {"10 type ab\xC3", 1, "the text is not UTF-8"},            // cut short
        {"10 key \xC2\x9B"
         "1m\x7F\xFF",
         1, "unknown key name '\\xC2\\x9B1m\\x7F\\xFF' (--help lists all names)"},
        {"10 key " + std::string(41, 'x'), 1,
         "unknown key name '" + std::string(40, 'x') + "...' (--help lists all names)"},
        {"10 key " + repeated("\xC3\xA4", 41), 1,
         "unknown key name '" + repeated("\xC3\xA4", 40) + "...' (--help lists all names)"},
        {"10 type " + std::string(64 << 10, 'a'), 1, "the line is longer than 64 KiB"},
        {"10", 1, "an event needs a time and what happens"},
    };
    for (const auto& c : cases) {
        auto result = parseInputScript(c.script, {640, 480});
        // Has to stop here on success, since there would be no problem to dereference below.
        ASSERT_FALSE(result.ok()) << "script: " << c.script;
        EXPECT_EQ(result.problem->line, c.line) << "script: " << c.script;
        EXPECT_EQ(result.problem->reason, c.reason) << "script: " << c.script;
    }
}

// What a person writes from habit or from another program's names: the names
// that begin with it first, then the nearest by edit distance, three at most,
// and none that differs in more than about half its letters.
TEST(InputScript, AnUnknownKeyNameIsAnsweredWithTheNearestNames) {
    // "PgUp" becomes "Up" by dropping two of its four letters, which is still near enough. "F0" is
    // one edit away from F1, F2, F3 and also F10, but the limit of three leaves F10 out.
    const struct {
        const char* name;
        const char* nearest;
    } cases[] = {
        {"Return", "Enter, Ctrl"},
        {"Esc", "Escape, End, Left"},
        {"Del", "Delete, Left, Down"},
        {"Control", "Ctrl"},
        {"ente", "Enter, End, Delete"},
        {"BackSpce", "Backspace, Escape, Space"},
        {"PgUp", "Up"},
        {"F0", "F1, F2, F3"},
    };
    for (const auto& c : cases) {
        auto result = parseInputScript(std::string("10 key ") + c.name, {640, 480});
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.problem->reason, "unknown key name '" + std::string(c.name) + "' (nearest: " + c.nearest +
                                              "; --help lists all names)");
    }
}

TEST(InputScript, AFileIsReadWholeAndItsProblemsNameIt) {
    velquin::testing::TemporaryFolder folder;
    auto file = folder.path() / "input.txt";
    std::ofstream(file, std::ios::binary) << "0 move 10 10\n20 key q\n15 key q\n";
    auto result = readInputScript(file, {64, 64});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(describeProblem(file, *result.problem), file.string() + ":3: time 15 is before the previous event's 20");

    auto missing = readInputScript(folder.path() / "absent.txt", {64, 64});
    ASSERT_FALSE(missing.ok());
    // A file that cannot be read has no line to name, so the text goes from the path straight to
    // the reason.
    EXPECT_EQ(describeProblem(folder.path() / "absent.txt", *missing.problem),
              (folder.path() / "absent.txt").string() + ": cannot read the input script: No such file or directory");
    // On Linux a folder can be opened for reading and only the read fails, so a check of the
    // opening alone would take it for an empty script.
    EXPECT_FALSE(readInputScript(folder.path(), {64, 64}).ok()) << "a folder is not a script";
}

}  // namespace
}  // namespace velquin::runner
