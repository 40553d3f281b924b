// The platform's caret: its hides and shows, its blink on virtual time, and
// how it keeps out of the way of painting and of an idle message loop.
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "gdi/Surface.h"
#include "user/Caret.h"
#include "user/User.h"

namespace velquin::testing {
namespace {

class Caret : public EditFixture {
protected:
    user::Caret& caret() { return platform().user().caret(); }
    // The caret's pixels on the screen, for a caret of the field.
    Rect caretOnScreen() {
        // The caret's position is relative to the client area, which starts at 5,3 on the screen.
        // A 2 x 5 caret at 10,4 therefore covers 15,7 to 17,12. It is clipped to the client area,
        // where its pixels can show.
        Rect client = clientOnScreen();
        Point at = caret().position();
        Rect area{client.left + at.x, client.top + at.y, client.left + at.x + caret().size().width,
                  client.top + at.y + caret().size().height};
        return intersect(area, client);
    }
    // Lets the message loop take a turn at the current virtual time.
    void loopTurn() {
        // settle returns as soon as nothing is waiting, so a message that does nothing is posted
        // to make the loop run once and notice that a blink is due.
        PostMessage(parent, WM_NULL, 0, 0);
        settle();
    }
    // The pixels where this screen differs from the one before.
    Rect differenceFrom(const gdi::Surface& before) {
        // Grows from an empty rectangle to the bounding box of the differing pixels, so equal
        // screens give Rect{}.
        Rect changed;
        const gdi::Surface& screen = platform().screen();
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (screen.at(x, y) != before.at(x, y)) changed = unite(changed, {x, y, x + 1, y + 1});
        return changed;
    }
};

// Walks through the count of hides: a new caret starts with one, a show takes one away but not
// below zero, and a hide for a window that does not own the caret is ignored. The two hides in one
// step therefore need two shows. A null window stands for whichever window owns the caret.
TEST_F(Caret, ShowsOnlyOnceEveryHideHasItsShow) {
    createField(ES_AUTOHSCROLL);
    HWND other = parent;
    CreateCaret(field, HBITMAP(), 2, 5);
    SetCaretPos(3, 2);
    struct {
        const char* step;
        std::function<void()> call;
        bool drawn;
    } const steps[] = {
        {"a new caret is hidden", [] {}, false},
        {"shown", [&] { ShowCaret(field); }, true},
        {"shown again: no more than shown", [&] { ShowCaret(field); }, true},
        {"hidden for another window: no", [&] { HideCaret(other); }, true},
        {"hidden twice", [&] { HideCaret(field), HideCaret(HWND()); }, false},
        {"shown once", [&] { ShowCaret(field); }, false},
        {"shown twice", [&] { ShowCaret(HWND()); }, true},
        {"moved while shown", [&] { SetCaretPos(10, 4); }, true},
    };
    // Copied while the new caret is still hidden, so that the comparisons after the steps find the
    // caret and nothing else.
    gdi::Surface before = platform().screen();
    for (const auto& s : steps) {
        s.call();
        EXPECT_EQ(caret().drawn(), s.drawn) << s.step;
    }
    // The last step moved the caret while it was drawn. Had its old place at 3,2 not been
    // restored, the bounding box would be larger than the caret.
    EXPECT_EQ(differenceFrom(before), caretOnScreen()) << "only the caret at its new place differs";
    DestroyCaret();
    EXPECT_EQ(differenceFrom(before), Rect{}) << "a destroyed caret leaves the screen as it was";
    EXPECT_EQ(caret().owner(), HWND());
    EXPECT_EQ(GetCaretBlinkTime(), 530);
}

TEST_F(Caret, ABlinkInvertsTheCaretsPixelsAndNothingElse) {
    // Blanks leave no ink, so the screen differs by the caret alone.
    createField(ES_AUTOHSCROLL, "  ");
    SetFocus(field);
    ASSERT_TRUE(caret().drawn());
    const gdi::Surface shown = platform().screen();
    // Empties the record of changed pixels, so that the later call returns what the blink itself
    // changed.
    platform().screen().takeChanged();
    // The blink time is 530, so one unit short of it must change nothing and the next one must
    // hide the caret.
    display().advanceTo(platform().now() + 529);
    loopTurn();
    EXPECT_TRUE(caret().drawn()) << "not yet";
    display().advanceTo(platform().now() + 1);
    loopTurn();
    EXPECT_FALSE(caret().drawn());
    EXPECT_EQ(differenceFrom(shown), caretOnScreen());
    EXPECT_EQ(platform().screen().takeChanged(), caretOnScreen()) << "only the caret goes to the display";
    display().advanceTo(platform().now() + 530);
    loopTurn();
    EXPECT_EQ(differenceFrom(shown), Rect{});
}

TEST_F(Caret, PaintingTheFieldKeepsTheCaret) {
    createField(ES_AUTOHSCROLL, "  ");
    SetFocus(field);
    const gdi::Surface shown = platform().screen();
    InvalidateRect(field, nullptr, TRUE);
    UpdateWindow(field);
    EXPECT_TRUE(caret().drawn());
    EXPECT_EQ(differenceFrom(shown), Rect{}) << "the caret is neither painted over nor drawn twice";
    // The added blanks draw nothing, and Home brings the caret back to the start, so the screen
    // must equal the first copy although the text has grown.
    press(VK_END);
    type("  ");
    press(VK_HOME);
    EXPECT_EQ(differenceFrom(shown), Rect{}) << "back where it was after typing";
    SetFocus(parent);
    EXPECT_EQ(caret().owner(), HWND()) << "the field lets its caret go with the focus";
}

TEST_F(Caret, AnIdleLoopWakesOnlyForBlinks) {
    createField(ES_AUTOHSCROLL);
    SetFocus(field);
    // Presents what is already drawn, so that the count of frames starts after it and includes the
    // blinks alone.
    display().present(platform().screen());
    int frames = display().framesPresented();
    uint64_t start = platform().now();
    InputEvent key;
    key.kind = InputEvent::Kind::KeyUp;
    key.virtualKey = VK_SHIFT;
    // The next blink after 1590 would come at 2120, after this key, so exactly three fall into the
    // wait.
    display().schedule(start + 2000, key);
    MSG message{};
    ASSERT_TRUE(GetMessage(&message, HWND(), 0, 0));
    EXPECT_EQ(message.message, WM_KEYUP);
    EXPECT_EQ(platform().now(), start + 2000);
    // Blinks at 530, 1060 and 1590, each a frame of its own.
    EXPECT_EQ(display().framesPresented() - frames, 3);
}

// With no input scheduled nothing but blinks could ever wake the loop, so GetMessage ends the run
// by throwing instead of blinking forever.
TEST_F(Caret, ABlinkAloneDoesNotKeepAFinishedRunWaiting) {
    createField(ES_AUTOHSCROLL);
    SetFocus(field);
    MSG message{};
    EXPECT_THROW(GetMessage(&message, HWND(), 0, 0), RunStopped);
}

}  // namespace
}  // namespace velquin::testing
