// The text model of a single-line field on its own: key sequences and what
// they leave, the limit, scrolling, the pointer's positions and words.
#include <gtest/gtest.h>

#include <string>

#include "controls/EditLine.h"

namespace velquin::controls {
namespace {

using Change = EditLine::Change;
using Key = EditLine::Key;

// Every character 5 pixels wide but "W", which is 10.
int advance(uint8_t c) { return c == 'W' ? 10 : 5; }

// A line written as its text with the caret as "|" and, when there is a
// selection, its other end as "<": "ab<cd|" has "cd" selected, the caret
// after it.
EditLine lineFrom(std::string_view written, size_t limit = 0, int viewWidth = 1000, bool scrolls = true) {
    std::string text;
    size_t caret = 0;
    size_t anchor = std::string::npos;
    for (char c : written) {
        // A mark records the length of the text so far, which makes it a boundary between
        // characters: "ab<cd|" gives the text "abcd", anchor 2 and caret 4.
        if (c == '|')
            caret = text.size();
        else if (c == '<')
            anchor = text.size();
        else
            text += c;
    }
    EditLine line(advance);
    line.setView(viewWidth, scrolls);
    line.setText(text);
    // A limit of 0 leaves the line's default in force; passing it on would set the largest limit
    // instead.
    if (limit) line.setLimit(limit);
    // The anchor goes first and the caret second, since Shift moves the caret's end. Without "<"
    // both are the caret, an empty selection.
    line.select(anchor == std::string::npos ? caret : anchor, caret);
    return line;
}

std::string written(const EditLine& line) {
    std::string out;
    // The line reports its selection in order, so the anchor is whichever end is not the caret.
    // With nothing selected both ends equal the caret, and hasSelection keeps the "<" out.
    size_t anchor = line.caret() == line.selectionStart() ? line.selectionEnd() : line.selectionStart();
    for (size_t i = 0; i <= line.length(); ++i) {
        if (i == line.caret()) out += '|';
        if (i == anchor && line.hasSelection()) out += '<';
        if (i < line.length()) out += line.text()[i];
    }
    return out;
}

// Steps: plain characters are typed; "{Name}" presses a key, "{S-Name}" with Shift.
int perform(EditLine& line, std::string_view steps) {
    static const std::pair<std::string_view, Key> keys[] = {{"Left", Key::Left},    {"Right", Key::Right},
                                                            {"Home", Key::Home},    {"End", Key::End},
                                                            {"BS", Key::Backspace}, {"Del", Key::Delete}};
    int refusals = 0;
    while (!steps.empty()) {
        Change change;
        if (steps[0] == '{') {
            size_t close = steps.find('}');
            // For "{S-Left}" the brace closes at 7: the name is first "S-Left", then "Left" with
            // shift noted, and eight characters are removed from the steps.
            std::string_view name = steps.substr(1, close - 1);
            bool shift = name.starts_with("S-");
            if (shift) name.remove_prefix(2);
            auto key = std::find_if(std::begin(keys), std::end(keys), [&](auto& k) { return k.first == name; });
            EXPECT_NE(key, std::end(keys)) << name;
            change = line.press(key->second, shift);
            steps.remove_prefix(close + 1);
        } else {
            // The cast keeps characters from 0x80 up at their code page values where char is
            // signed.
            change = line.typeCharacter(uint8_t(steps[0]));
            steps.remove_prefix(1);
        }
        refusals += change == Change::Refused;
    }
    return refusals;
}

struct EditingCase {
    const char* name;
    const char* before;
    const char* steps;
    const char* after;
    size_t limit = 0;
    int refusals = 0;
};

TEST(EditLine, KeySequencesLeaveTextAndSelection) {
    const EditingCase cases[] = {
        {"typing", "|", "abc", "abc|"},
        {"typing inside", "ab|c", "X", "abX|c"},
        {"typing replaces the selection", "a<bc|d", "X", "aX|d"},
        {"backspace", "abc|", "{BS}", "ab|"},
        {"backspace at the start", "|abc", "{BS}", "|abc"},
        {"backspace takes the selection", "a<bc|d", "{BS}", "a|d"},
        {"character 8 is backspace", "abc|", "\b", "ab|"},
        {"delete", "a|bcd", "{Del}", "a|cd"},
        {"delete at the end", "abc|", "{Del}", "abc|"},
        {"delete takes the selection", "a|bc<d", "{Del}", "a|d"},
        {"shift left selects", "ab|cd", "{S-Left}{S-Left}", "|ab<cd"},
        {"shift right and end", "ab|cd", "{S-Right}{S-End}", "ab<cd|"},
        {"shift home", "ab|cd", "{S-Home}", "|ab<cd"},
        {"shift back over the anchor", "ab|cd", "{S-Right}{S-Left}{S-Left}", "a|b<cd"},
        {"left ends a selection at its start", "a<bc|d", "{Left}", "a|bcd"},
        {"right ends a selection at its end", "a|bc<d", "{Right}", "abc|d"},
        {"left at the start", "|abc", "{Left}", "|abc"},
        {"right at the end", "abc|", "{Right}", "abc|"},
        {"home and end", "ab|cd", "{Home}X{End}Y", "XabcdY|"},
        {"control characters insert nothing", "ab|", "\x01\t\r\n\x1B\x7F", "ab|"},
        {"code page 1252 letters", "|", "\xFC\xE9\xA0", "\xFC\xE9\xA0|"},
        {"typing stops at the limit", "ab|", "cd", "abc|", 3, 1},
        {"a selection can be replaced at the limit", "a<bc|", "X", "aX|", 3},
        {"at the limit deleting works", "abc|", "{BS}d", "abd|", 3},
        {"a longer text from the program can shrink", "abcdef|", "X{BS}", "abcde|", 3, 1},
    };
    for (const auto& c : cases) {
        // At a limit of 3, "ab|" takes c and refuses d, one refusal. "a<bc|" takes X, because the
        // two selected characters make way for it. "abcdef|" refuses X but lets Backspace shorten
        // it to "abcde".
        EditLine line = lineFrom(c.before, c.limit);
        int refusals = perform(line, c.steps);
        EXPECT_EQ(written(line), c.after) << c.name;
        EXPECT_EQ(refusals, c.refusals) << c.name;
    }
}

TEST(EditLine, WhatChangedDecidesTheNotifications) {
    EditLine line = lineFrom("ab|", 3);
    // The steps build on one another: c fills the line to its limit and d is refused, Left and the
    // first Home bring the caret to 0, and from there Home, Backspace and a control character
    // change nothing.
    EXPECT_EQ(line.typeCharacter('c'), Change::Text);
    EXPECT_EQ(line.typeCharacter('d'), Change::Refused);
    EXPECT_EQ(line.press(Key::Left, false), Change::Selection);
    EXPECT_EQ(line.press(Key::Home, false), Change::Selection);
    EXPECT_EQ(line.press(Key::Home, false), Change::None);
    EXPECT_EQ(line.press(Key::Backspace, false), Change::None);
    EXPECT_EQ(line.typeCharacter(0x01), Change::None);
    // Still set by the c, as the later moves and the refusal do not clear it; setText does, and
    // puts the caret at 0.
    EXPECT_TRUE(line.modified());
    line.setText("xy");
    EXPECT_FALSE(line.modified());
    EXPECT_EQ(written(line), "|xy");
}

TEST(EditLine, TheProgramIsNotHeldToTheLimit) {
    EditLine line = lineFrom("ab|", 3);
    // Inserting four characters makes six in spite of the limit of 3. kLargestLimit does bind the
    // program: 70000 characters are cut to it, and a further insertion is dropped with None, not
    // Refused.
    EXPECT_EQ(line.replaceSelection("cdef"), Change::Text);
    EXPECT_EQ(written(line), "abcdef|");
    line.setText(std::string(70000, 'x'));
    EXPECT_EQ(line.length(), EditLine::kLargestLimit);
    EXPECT_EQ(line.replaceSelection("y"), Change::None);
    EXPECT_EQ(line.length(), EditLine::kLargestLimit);

    EditLine fresh;
    EXPECT_EQ(fresh.limit(), EditLine::kDefaultLimit);
    fresh.setLimit(0);
    EXPECT_EQ(fresh.limit(), EditLine::kLargestLimit);
}

TEST(EditLine, WithoutScrollingTypingStopsAtTheEdge) {
    // 20 pixels hold four characters of 5.
    EditLine line = lineFrom("|", 0, 20, false);
    EXPECT_EQ(perform(line, "abcde"), 1);
    EXPECT_EQ(written(line), "abcd|");
    // Replacing a by W would make 10 + 15 = 25 pixels, so it is refused and a stays selected. The
    // next steps rely on that: Shift+Right widens the selection to "ab", and W in its place gives
    // 10 + 10 = 20, which fits.
    EXPECT_EQ(perform(line, "{Home}{S-Right}W"), 1) << "W is wider than the a it would replace";
    EXPECT_EQ(perform(line, "{S-Right}W"), 0);
    EXPECT_EQ(written(line), "W|cd");
    EXPECT_EQ(line.firstShown(), 0u);
}

TEST(EditLine, ScrollingKeepsTheCaretInViewAndTheFieldFilled) {
    EditLine line = lineFrom("|", 0, 20);
    perform(line, "abcdefgh");
    // The caret may stand on the right edge: "efgh" fills the 20 pixels.
    EXPECT_EQ(line.firstShown(), 4u);
    EXPECT_EQ(line.xOf(line.caret()), 20);
    perform(line, "{Home}");
    EXPECT_EQ(line.firstShown(), 0u);
    // Four presses bring the caret from 8 to 4, the left edge, without scrolling; the fifth goes
    // to 3 and pulls the view along.
    perform(line, "{End}{Left}{Left}{Left}{Left}{Left}");
    EXPECT_EQ(line.firstShown(), 3u) << "moving left scrolls only at the left edge";
    perform(line, "{End}{BS}{BS}{BS}");
    // "abcde" is 25 pixels: "bcde" shows, not a blank at the right.
    EXPECT_EQ(line.firstShown(), 1u);
    EXPECT_EQ(line.xOf(0), -5);
    EXPECT_EQ(line.shownEnd(), 5u);
}

TEST(EditLine, ThePointerFindsBoundariesAndCharacters) {
    // The boundaries lie at 0, 5, 15 and 20. boundaryAt takes the nearest one, characterAt the
    // character the pointer is in: x 9 gives boundary 1 and x 10 boundary 2, both in character 1.
    // Beyond either end the first or last is used.
    EditLine line = lineFrom("aWb|");
    struct {
        int x;
        size_t boundary;
        size_t character;
    } const cases[] = {{0, 0, 0},  {2, 0, 0},  {3, 1, 0},  {5, 1, 1},  {9, 1, 1},  {10, 2, 1},
                       {14, 2, 1}, {15, 2, 2}, {17, 2, 2}, {18, 3, 2}, {40, 3, 2}, {-3, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(line.boundaryAt(c.x), c.boundary) << "x " << c.x;
        EXPECT_EQ(line.characterAt(c.x), c.character) << "x " << c.x;
    }
    // Left of a scrolled field, the pointer reaches one character further left.
    EditLine scrolled = lineFrom("|", 0, 10);
    perform(scrolled, "abcdef");
    EXPECT_EQ(scrolled.firstShown(), 4u);
    EXPECT_EQ(scrolled.boundaryAt(-1), 3u);
}

TEST(EditLine, ADoubleClickSelectsAWordOrItsBlanks) {
    struct {
        size_t character;
        const char* after;
    } const cases[] = {{1, "<one|  two three"}, {3, "one<  |two three"},  {4, "one<  |two three"},
                       {5, "one  <two| three"}, {13, "one  two <three|"}, {40, "one  two <three|"}};
    for (const auto& c : cases) {
        EditLine line = lineFrom("|one  two three");
        // The blanks at 3 and 4 are selected as one run, from 3 to 5, whichever is clicked. A
        // character past the end, such as 40, selects the last word. The caret goes to the right
        // end.
        line.selectWordAt(c.character);
        EXPECT_EQ(written(line), c.after) << "at " << c.character;
    }
    EditLine password = lineFrom("|one two");
    password.setPasswordChar('*');
    password.selectWordAt(2);
    EXPECT_EQ(written(password), "on|e two") << "a password has no words";
}

TEST(EditLine, APasswordMeasuresItsPasswordCharacters) {
    EditLine line = lineFrom("WWa|");
    // Two W of 10 and an a of 5 make 25 pixels; shown as three asterisks of 5 they make 15.
    EXPECT_EQ(line.xOf(3), 25);
    line.setPasswordChar('*');
    EXPECT_EQ(line.xOf(3), 15);
    EXPECT_EQ(line.shownChar(0), '*');
}

}  // namespace
}  // namespace velquin::controls
