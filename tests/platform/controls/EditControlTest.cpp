// The edit field as a program and a person use it: typing and keys through
// the display, the messages, the notifications in their order, the mouse.
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "gdi/Surface.h"
#include "user/Caret.h"
#include "user/FarPointers.h"
#include "user/User.h"

namespace velquin::testing {
namespace {

class EditControl : public EditFixture {};

// Writes a selection as "start,end", so that a case states it as one string; "3,3" is a caret with
// nothing selected.
std::string selected(const std::pair<int, int>& selection) {
    return std::to_string(selection.first) + "," + std::to_string(selection.second);
}

TEST_F(EditControl, KeysAndCharactersEditTheText) {
    struct Step {
        const char* typed;  // characters, typed first
        WORD key;           // then this key, if any
        WORD modifier;
    };
    struct {
        const char* name;
        std::vector<Step> steps;
        const char* text;
        const char* selection;
    } const cases[] = {
        {"typing", {{"abc", 0, 0}}, "abc", "3,3"},
        {"left and typing", {{"ac", VK_LEFT, 0}, {"b", 0, 0}}, "abc", "2,2"},
        {"shift selects, typing replaces",
         {{"abcd", VK_LEFT, VK_SHIFT}, {"", VK_LEFT, VK_SHIFT}, {"X", 0, 0}},
         "abX",
         "3,3"},
        {"home, end, delete", {{"abc", VK_HOME, 0}, {"", VK_DELETE, 0}, {"", VK_END, 0}}, "bc", "2,2"},
        {"shift+home", {{"abc", VK_HOME, VK_SHIFT}}, "abc", "0,3"},
        {"backspace from the keyboard", {{"abc", VK_BACK, 0}}, "ab", "2,2"},
        {"ctrl with a letter inserts nothing", {{"ab", 'V', VK_CONTROL}, {"", 'A', VK_CONTROL}}, "ab", "2,2"},
        {"tab, enter and escape insert nothing",
         {{"ab", VK_TAB, 0}, {"", VK_RETURN, 0}, {"", VK_ESCAPE, 0}},
         "ab",
         "2,2"},
    };
    // Each case has a field of its own, so no text or selection carries over. In the shift case,
    // two presses of Shift+Left after "abcd" select "cd", which X then replaces: "abX" with the
    // caret at 3.
    for (const auto& c : cases) {
        createField(ES_AUTOHSCROLL);
        SetFocus(field);
        for (const Step& step : c.steps) {
            type(step.typed);
            if (step.key) press(step.key, step.modifier);
        }
        EXPECT_EQ(text(), c.text) << c.name;
        EXPECT_EQ(selected(selection()), c.selection) << c.name;
        DestroyWindow(field);
    }
}

TEST_F(EditControl, TypingPastTheLimitIsRefusedWithABeep) {
    createField(ES_AUTOHSCROLL, "abcdef");
    // The limit is below the six characters already there and binds typing only. Three backspaces
    // leave "abc", so x fits as the fourth character and y is refused.
    SendMessage(field, EM_LIMITTEXT, 4, 0);
    EXPECT_EQ(text(), "abcdef") << "the program's text is not cut";
    SetFocus(field);
    press(VK_END);
    for (int i = 0; i < 3; ++i) press(VK_BACK);
    // Drops what the focus and the backspaces caused. Of the typed characters, x gives EN_UPDATE
    // and EN_CHANGE, y just EN_MAXTEXT and the beep.
    notifications.clear();
    type("xy");
    EXPECT_EQ(text(), "abcx");
    EXPECT_EQ(notifications, std::vector<WORD>({EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
    EXPECT_EQ(display().beeps(), 1);

    // Without ES_AUTOHSCROLL the field's width is the limit.
    DestroyWindow(field);
    createField(0);
    SetFocus(field);
    type(std::string(200, 'm'));
    // The text is held from both sides: it fits in the field's 72 pixels less 4, which is 68, and
    // one more m would not. A field that stopped too early would fail the second check.
    int width = boundaryX(int(text().size())) - boundaryX(0);
    EXPECT_LE(width, kField.width() - 4);
    EXPECT_GT(width + font->glyph('m').advance, kField.width() - 4);
}

TEST_F(EditControl, NotificationsComeInThePlatformsOrder) {
    createField(ES_AUTOHSCROLL, "ab");
    // With the limit at 3, c fills the field and gives EN_UPDATE and EN_CHANGE, while d gives just
    // EN_MAXTEXT. Each SetWindowText adds a pair, moving the caret left adds nothing, and giving
    // the focus to the parent ends the list.
    SendMessage(field, EM_LIMITTEXT, 3, 0);
    SetFocus(field);
    press(VK_END);
    type("c");
    type("d");
    SetWindowText(field, "abc");
    SetWindowText(field, "abc");
    press(VK_LEFT);
    SetFocus(parent);
    EXPECT_EQ(notifications, std::vector<WORD>({EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_MAXTEXT, EN_UPDATE, EN_CHANGE,
                                                EN_UPDATE, EN_CHANGE, EN_KILLFOCUS}))
        << "setting the same text again notifies too";
}

TEST_F(EditControl, TheChangeIsShownBetweenUpdateAndChange) {
    createField(ES_AUTOHSCROLL, "ab");
    SetFocus(field);
    press(VK_END);
    struct Heard {
        WORD code;
        int caretX;
        bool screenChanged;
    };
    std::vector<Heard> log;
    // Runs inside the notification, so it sees the caret and the screen as they are at that
    // moment. Taking the changed area each time makes the EN_CHANGE entry cover what was drawn
    // since EN_UPDATE.
    heard = [&](WORD code) {
        log.push_back({code, platform().user().caret().position().x, !platform().screen().takeChanged().empty()});
    };
    // Discards what creation, focus and the End key painted; otherwise the first entry would
    // report a change that typing did not make.
    platform().screen().takeChanged();
    type("c");
    ASSERT_EQ(log.size(), 2u);
    int left = clientOnScreen().left;
    EXPECT_EQ(log[0].code, EN_UPDATE);
    // The caret's position is relative to the client area and boundaryX to the screen, hence the
    // subtraction. At EN_UPDATE the caret is still after "ab"; at EN_CHANGE it has passed the c.
    EXPECT_EQ(log[0].caretX, boundaryX(2) - left);
    EXPECT_FALSE(log[0].screenChanged) << "nothing is drawn before EN_UPDATE";
    EXPECT_EQ(log[1].code, EN_CHANGE);
    EXPECT_EQ(log[1].caretX, boundaryX(3) - left);
    EXPECT_TRUE(log[1].screenChanged) << "the field is drawn before EN_CHANGE";
}

TEST_F(EditControl, SelectionMessages) {
    createField(ES_AUTOHSCROLL, "hello");
    EXPECT_EQ(selected(selection()), "0,0") << "a new field selects nothing";
    // Each from 1 to 3 with the caret at 3.
    struct {
        WORD start, end;
        const char* selection;
    } const cases[] = {{0, 0xFFFF, "0,5"}, {1, 3, "1,3"},           {4, 2, "2,4"}, {2, 99, "2,5"},
                       {0xFFFF, 0, "3,3"}, {0xFFFF, 0xFFFF, "3,3"}, {9, 9, "5,5"}};
    for (const auto& c : cases) {
        SendMessage(field, EM_SETSEL, 0, MAKELONG(1, 3));
        // A start of 0xFFFF drops the selection and leaves the caret at 3, whatever the end; an
        // end of 0xFFFF after a real start reaches the end of the text. Reversed ends are put in
        // order, so 4,2 reads 2,4, and positions past the five characters are cut to 5.
        SendMessage(field, EM_SETSEL, 0, MAKELONG(c.start, c.end));
        EXPECT_EQ(selected(selection()), c.selection) << c.start << "," << c.end;
    }
}

TEST_F(EditControl, TextMessages) {
    createField(ES_AUTOHSCROLL, "hello");
    EXPECT_EQ(SendMessage(field, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    EXPECT_EQ(text(), "hello");
    EXPECT_EQ(SendMessage(field, WM_GETTEXTLENGTH, 0, 0), 5);
    // Room for two characters and the terminating zero, which the returned count leaves out.
    char small[3];
    EXPECT_EQ(GetWindowText(field, small, sizeof small), 2);
    EXPECT_STREQ(small, "he");

    SendMessage(field, EM_LIMITTEXT, 2, 0);
    SendMessage(field, EM_SETSEL, 0, MAKELONG(1, 4));
    {
        // The message takes its text as a far pointer in lParam, which the loan provides; the
        // block keeps the loan alive until SendMessage has returned.
        user::FarPointers::Loan replacement(platform().user().farPointers(), "ELL");
        SendMessage(field, EM_REPLACESEL, 0, replacement.value());
    }
    EXPECT_EQ(text(), "hELLo") << "the program's text is not cut at the limit";
    EXPECT_EQ(selected(selection()), "4,4");
    EXPECT_EQ(notifications, std::vector<WORD>({EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(SendMessage(field, EM_GETMODIFY, 0, 0), TRUE);
    SetWindowText(field, "new");
    EXPECT_EQ(SendMessage(field, EM_GETMODIFY, 0, 0), FALSE) << "the program's text is not a modification";
    EXPECT_EQ(selected(selection()), "0,0");
    SendMessage(field, EM_SETMODIFY, TRUE, 0);
    EXPECT_EQ(SendMessage(field, EM_GETMODIFY, 0, 0), TRUE);
}

TEST_F(EditControl, ThePasswordCharacter) {
    createField(ES_AUTOHSCROLL | ES_PASSWORD, "secret");
    EXPECT_EQ(SendMessage(field, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(text(), "secret") << "the program reads the text itself";
    SendMessage(field, EM_SETPASSWORDCHAR, '#', 0);
    EXPECT_EQ(SendMessage(field, EM_GETPASSWORDCHAR, 0, 0), '#');
    // Setting zero takes the password character away, and the window's ES_PASSWORD style bit goes
    // with it.
    SendMessage(field, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(GetWindowLong(field, GWL_STYLE) & ES_PASSWORD, 0);

    DestroyWindow(field);
    createField(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessage(field, EM_GETPASSWORDCHAR, 0, 0), 0);
}

TEST_F(EditControl, TheMouse) {
    struct {
        const char* name;
        bool password;
        std::function<void()> act;
        const char* selection;
    } const cases[] = {
        {"a click places the caret", false, [this] { click(3); }, "3,3"},
        {"shift+click extends", false, [this] { click(2), click(5, true); }, "2,5"},
        {"a drag selects", false, [this] { drag(5, 1); }, "1,5"},
        {"a double click selects a word", false, [this] { doubleClick(7); }, "5,8"},
        {"a password has no words", true, [this] { doubleClick(7); }, "7,7"},
    };
    for (const auto& c : cases) {
        // In "one, two" character 7 is the last o, so its word runs from 5 to 8. With ES_PASSWORD
        // the same double click leaves an empty selection at 7.
        createField(ES_AUTOHSCROLL | (c.password ? ES_PASSWORD : 0), "one, two");
        c.act();
        EXPECT_EQ(GetFocus(), field) << c.name << ": a click gives the focus";
        EXPECT_EQ(GetCapture(), HWND()) << c.name << ": the pointer is let go";
        EXPECT_EQ(selected(selection()), c.selection) << c.name;
        DestroyWindow(field);
        // Apart in time, so that the next click is not a double click.
        display().advanceTo(platform().now() + 1000);
    }
}

}  // namespace
}  // namespace velquin::testing
