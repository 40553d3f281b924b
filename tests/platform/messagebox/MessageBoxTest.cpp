/*
 * Opens message boxes with keys already typed and checks what appeared, what was returned and what
 * the trace recorded. MessageBox returns only after the box has been answered, so the box is
 * examined from inside its own loop: the fixture installs watchBox() as a message filter hook,
 * which copies the active window and its children into a BoxSeen record. The hook has no parameter
 * for the fixture, so the two share the file-level pointers boxSeen and boxOwner. show() clears
 * the record, queues the keys and runs one box; after that the tests read the record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/FrameFixture.h"
#include "core/Platform.h"
#include "user/Activation.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowClasses.h"
#include "user/WindowTree.h"

namespace velquin::testing {
namespace {

// The box as its loop shows it to the message filter the first time.
struct BoxSeen {
    std::set<short> codes;
    bool seen = false;
    Rect box;
    std::string caption;
    std::vector<std::string> buttons;  // left to right
    std::string focused;
    Rect text;
    Rect icon;
    std::vector<Rect> buttonRects;
    // Starts true so that a hook that never reached a box cannot satisfy the check for a disabled
    // owner.
    bool ownerEnabled = true;
};
// Points into the running fixture. watchBox() uses it without a null check, so it has to be set
// whenever the hook can be called.
BoxSeen* boxSeen = nullptr;
HWND boxOwner;

LRESULT CALLBACK watchBox(short code, WPARAM, LPARAM) {
    // Stored before the early return, so codes gathers the code of each call while the other
    // fields come from one call alone.
    boxSeen->codes.insert(code);
    if (boxSeen->seen || code != MSGF_MESSAGEBOX) return 0;
    user::User& user = Platform::current().user();
    const user::WindowTree& tree = user.tree();
    const user::Window* box = tree.find(user.activation().active());
    // With no active window, seen stays false and a later call tries again.
    if (!box) return 0;
    boxSeen->seen = true;
    boxSeen->box = box->rect;
    boxSeen->caption = box->text;
    std::vector<const user::Window*> buttons;
    for (HWND each : box->children) {
        const user::Window* child = tree.find(each);
        // A child's rect is converted to screen coordinates so that it can be compared with the
        // box's own rect.
        Rect onScreen = tree.screenRect(*child);
        if (child->windowClass->name == "BUTTON") buttons.push_back(child);
        if (child->handle == user.activation().focus()) boxSeen->focused = child->text;
        // The low four bits of a static control's style hold its kind. The result is used only for
        // STATIC children, as the same bits mean something else on a button.
        bool isIcon = (child->style & 0x0F) == SS_ICON;
        if (child->windowClass->name == "STATIC") (isIcon ? boxSeen->icon : boxSeen->text) = onScreen;
    }
    // The order of the children need not be their order on the screen. All share one parent, so
    // their unconverted left edges are enough to compare.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->rect.left < b->rect.left; });
    for (const user::Window* button : buttons) {
        // Text and rect are added together, so the same index in both lists means the same button.
        boxSeen->buttons.push_back(button->text);
        boxSeen->buttonRects.push_back(tree.screenRect(*button));
    }
    const user::Window* owner = tree.find(boxOwner);
    boxSeen->ownerEnabled = owner && owner->enabled();
    return 0;
}

class MessageBoxes : public FrameFixture {
protected:
    // The layout test's figures 640 and 480 are this screen size and have to change with it.
    MessageBoxes() : FrameFixture({640, 480}) {
        // Set before the hook is installed, because the hook writes through it.
        boxSeen = &seen;
        SetWindowsHook(WH_MSGFILTER, MakeProcInstance(watchBox, HINSTANCE(1)));
        owner = dialog({10, 10, 200, 100}, "Besitzer");
        boxOwner = owner;
        pumpUntilIdle();
    }
    // The record is a member and ends with the fixture, so the pointer must not outlive it.
    ~MessageBoxes() override { boxSeen = nullptr; }

    // Runs a box, with the keys typed into it.
    short show(LPCSTR text, LPCSTR caption, UINT style, const std::string& keys) {
        // Assigned in place, so boxSeen stays valid, and seen is false again for the next box to
        // be recorded.
        seen = {};
        press(keys);
        // The box's own loop takes the keys; after it, nothing may be left.
        short result = MessageBox(owner, text, caption, style);
        runInput();
        return result;
    }
    // Counts from the last clearLines() on; each line that holds a beep call adds one.
    int beeps() {
        int count = 0;
        for (const std::string& line : platform().trace().lines())
            count += line.find("\"call\":\"beep\"") != std::string::npos;
        return count;
    }

    BoxSeen seen;
    HWND owner;
};

// MB_YESNO has nothing to cancel: Escape and Alt+F4 leave the box open there, and the Enter after
// them gives the result. MB_DEFBUTTON3 on a row of two buttons falls back to the first, so Enter
// gives IDYES.
TEST_F(MessageBoxes, EachStyleHasItsGermanButtonsAndTheKeysGiveTheirResults) {
    const std::vector<std::string> yesNoCancel = {"&Ja", "&Nein", "Abbrechen"};
    struct Case {
        UINT style;
        const char* keys;
        short result;
        std::vector<std::string> buttons;
        const char* focused;
    } cases[] = {
        {MB_OK, "Enter", IDOK, {"OK"}, "OK"},
        {MB_OK, "Escape", IDOK, {"OK"}, "OK"},
        {MB_OK, "Alt+F4", IDOK, {"OK"}, "OK"},
        {MB_OKCANCEL, "Enter", IDOK, {"OK", "Abbrechen"}, "OK"},
        {MB_OKCANCEL, "Escape", IDCANCEL, {"OK", "Abbrechen"}, "OK"},
        {MB_OKCANCEL | MB_DEFBUTTON2, "Enter", IDCANCEL, {"OK", "Abbrechen"}, "Abbrechen"},
        {MB_YESNOCANCEL, "N", IDNO, yesNoCancel, "&Ja"},
        {MB_YESNOCANCEL, "Escape", IDCANCEL, yesNoCancel, "&Ja"},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, "Enter", IDCANCEL, yesNoCancel, "Abbrechen"},
        {MB_YESNOCANCEL, "Alt+F4", IDCANCEL, yesNoCancel, "&Ja"},
        {MB_YESNO, "Escape Alt+F4 Enter", IDYES, {"&Ja", "&Nein"}, "&Ja"},
        {MB_YESNO | MB_DEFBUTTON2, "Escape Enter", IDNO, {"&Ja", "&Nein"}, "&Nein"},
        {MB_YESNO | MB_DEFBUTTON3, "Enter", IDYES, {"&Ja", "&Nein"}, "&Ja"},
        {MB_ABORTRETRYIGNORE, "Escape Enter", IDABORT, {"Abbrechen", "&Wiederholen", "&Ignorieren"}, "Abbrechen"},
        {MB_ABORTRETRYIGNORE, "I", IDIGNORE, {"Abbrechen", "&Wiederholen", "&Ignorieren"}, "Abbrechen"},
        {MB_RETRYCANCEL, "Alt+W", IDRETRY, {"&Wiederholen", "Abbrechen"}, "&Wiederholen"},
        {MB_RETRYCANCEL, "Escape", IDCANCEL, {"&Wiederholen", "Abbrechen"}, "&Wiederholen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("style ") + std::to_string(c.style) + ", " + c.keys);
        EXPECT_EQ(show("Text", "Titel", c.style, c.keys), c.result);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.focused, c.focused);
        EXPECT_EQ(seen.caption, "Titel");
    }
}

TEST_F(MessageBoxes, ItsLoopCallsTheFilterWithItsCodeWhileTheOwnerIsDisabled) {
    EXPECT_EQ(show("Text", "Titel", MB_OK, "Enter"), IDOK);
    // The set must hold exactly this one code; a call with a dialog's MSGF_DIALOGBOX would add a
    // second and fail.
    EXPECT_EQ(seen.codes, std::set<short>{MSGF_MESSAGEBOX});
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner) << "the owner is active again";
}

TEST_F(MessageBoxes, TheBoxStandsCentredWithTheIconLeftOfTheTextAndTheButtonsCentredBelow) {
    std::string longText;
    // 60 times 9 characters make 540, far too many for one line of at most 400 pixels, so the text
    // has to wrap.
    for (int i = 0; i < 60; ++i) longText += "Kennwort ";
    struct Case {
        const char* name;
        std::string text;
        UINT style;
    } cases[] = {
        {"short, with an icon", "Falsches Kennwort!", MB_OKCANCEL | MB_ICONHAND},
        {"long, wrapped", longText, MB_YESNOCANCEL | MB_ICONQUESTION},
        {"empty, without an icon", "", MB_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.text.c_str(), nullptr, c.style, "Escape Enter");
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.caption, "Fehler") << "a null caption";
        // Equal gaps on both sides make left + right equal the screen width: a box from 220 to 420
        // gives 640. An odd width cannot be centred exactly, 219 to 420 gives 639, hence the
        // tolerance of 1.
        EXPECT_LE(std::abs(seen.box.left + seen.box.right - 640), 1);
        EXPECT_LE(std::abs(seen.box.top + seen.box.bottom - 480), 1);
        EXPECT_LE(seen.text.width(), 640 * 5 / 8);
        EXPECT_GT(seen.text.height(), 0);
        bool icon = (c.style & MB_ICONMASK) != 0;
        EXPECT_EQ(!seen.icon.empty(), icon);
        if (icon) {
            EXPECT_EQ(seen.icon.width(), 32);
            EXPECT_LE(seen.icon.right, seen.text.left);
        }
        const Rect& first = seen.buttonRects.front();
        const Rect& last = seen.buttonRects.back();
        EXPECT_GE(first.top, std::max(seen.text.bottom, seen.icon.bottom)) << "below the text and the icon";
        // Compares the margin left of the first button with the one right of the last: 50 and 58
        // pass, 50 and 60 do not.
        EXPECT_LE(std::abs((first.left - seen.box.left) - (seen.box.right - last.right)), 9) << "centred in the box";
        for (const Rect& r : {seen.text, first, last}) {
            EXPECT_GE(r.left, seen.box.left);
            EXPECT_LE(r.right, seen.box.right);
            EXPECT_LE(r.bottom, seen.box.bottom);
        }
    }
    // After the loop the record still holds the last case, the MB_OK box with no text.
    EXPECT_GT(seen.box.width(), 80) << "an empty box still has room for its caption and its button";
}

TEST_F(MessageBoxes, ItBeepsForTheStopTheExclamationAndTheQuestion) {
    struct Case {
        UINT icon;
        int beeps;
    } cases[] = {{MB_ICONHAND, 1}, {MB_ICONEXCLAMATION, 1}, {MB_ICONQUESTION, 1}, {MB_ICONASTERISK, 0}, {0, 0}};
    for (const Case& c : cases) {
        // Without this the beeps of earlier rows would be counted again.
        platform().trace().clearLines();
        show("Text", "Titel", MB_OK | c.icon, "Enter");
        EXPECT_EQ(beeps(), c.beeps) << "icon " << c.icon;
    }
}

TEST_F(MessageBoxes, ABoxThatCannotBeMadeGivesZeroAndTheTraceSaysWhy) {
    // Called directly and not through show(), as no box opens to take any keys. The value is one
    // above MB_RETRYCANCEL, which is 5.
    EXPECT_EQ(MessageBox(owner, "Text", "Titel", 0x0006), 0) << "no such row of buttons";
    EXPECT_EQ(MessageBox(HWND(0x7777), "Text", "Titel", MB_OK), 0) << "no such owner";
    // With this fault added, a call whose arguments are in order fails too.
    platform().faults().add({"MessageBox", 0});
    EXPECT_EQ(MessageBox(owner, "Text", "Titel", MB_OK), 0);
    int told = 0;
    for (const std::string& line : platform().trace().lines())
        told += line.find("\"call\":\"MessageBox\"") != std::string::npos &&
                line.find("not shown: ") != std::string::npos;
    // One line for each of the three failed calls.
    EXPECT_EQ(told, 3);
    EXPECT_FALSE(seen.seen);
}

}  // namespace
}  // namespace velquin::testing
