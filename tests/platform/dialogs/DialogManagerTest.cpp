// Making, running and ending dialogs: the template's geometry, the owner,
// WM_INITDIALOG and the first focus, the modal loop with its hook, nesting,
// and the failures that leave nothing behind.
#include "DialogFixture.h"
#include "dialogs/DialogUnits.h"
#include "text/FontLibrary.h"
#include "user/Pointer.h"
#include "user/User.h"
#include "user/WindowTree.h"

namespace velquin::testing {
namespace {

using DialogRuns = DialogFixture;

// Tests that made a single owner expect 1 here once the dialog has gone: a count of 2 would be a
// dialog window left behind.
int topLevelWindows(Platform& platform) { return int(platform.user().tree().topLevel().size()); }

TEST_F(DialogRuns, FailuresReturnMinusOneAndLeaveNothingBehind) {
    HWND parent = owner();
    // The calls are stored as functions so that each one runs inside the loop below, next to the
    // checks on what it left.
    struct Case {
        const char* what;
        std::function<short()> call;
    } cases[] = {
        {"missing template", [&] { return DialogBox(instance(), MAKEINTRESOURCE(99), parent, procedure()); }},
        {"named template", [&] { return DialogBox(instance(), "NOSUCH", parent, procedure()); }},
        {"null procedure", [&] { return DialogBox(instance(), MAKEINTRESOURCE(kProbeDialog), parent, FARPROC()); }},
        {"procedure freed",
         [&] {
             // The procedure is made and freed within the call, so the value passed is not null
             // yet names nothing live. That makes it a different case from the null procedure
             // above.
             FARPROC freed = procedure();
             FreeProcInstance(freed);
             return DialogBox(instance(), MAKEINTRESOURCE(kProbeDialog), parent, freed);
         }},
        {"owner gone", [&] { return DialogBox(instance(), MAKEINTRESOURCE(kProbeDialog), HWND(0x7770), procedure()); }},
    };
    // All cases share one parent, so an owner left disabled or a window left open by one case
    // would also fail the cases after it.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), -1) << c.what;
        EXPECT_EQ(topLevelWindows(platform()), 1) << c.what;
        EXPECT_TRUE(IsWindowEnabled(parent)) << c.what;
    }
    // Checked once after all five cases: no dialog procedure was called, not even for a dialog
    // that was given up halfway.
    EXPECT_TRUE(dialogHeard.empty());
}

PlatformConfig withoutFonts() {
    PlatformConfig config;
    // An empty list is assigned on purpose, so that the platform is given no folder to look for
    // fonts in.
    config.fontFolders = std::vector<std::filesystem::path>{};
    return config;
}

class DialogsWithoutFonts : public DialogFixture {
protected:
    // The configuration has to go in through the constructor, because the platform's settings must
    // be known before a test body runs.
    DialogsWithoutFonts() : DialogFixture(withoutFonts()) {}
};

TEST_F(DialogsWithoutFonts, CannotBeMadeAndSayWhyOnce) {
    HWND parent = owner();
    ::testing::internal::CaptureStderr();
    // Both attempts fall inside one capture, so whatever the second one says is added to the same
    // text.
    EXPECT_EQ(run(kProbeDialog, parent), -1);
    EXPECT_EQ(run(kProbeDialog, parent), -1);
    std::string said = ::testing::internal::GetCapturedStderr();
    // This check is needed beside the next one: with empty text, find gives npos and size() - 1
    // wraps round to the same value, so the line count alone would pass.
    EXPECT_NE(said, "");
    // The first line break is also the last character, which means two failed runs wrote exactly
    // one line between them.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_TRUE(IsWindowEnabled(parent));
    EXPECT_EQ(topLevelWindows(platform()), 1);
}

TEST_F(DialogRuns, ADialogStandsAtItsTemplatePlaceFromTheOwnersClientAreaWithItsClientSize) {
    // The owner stands at 20, 30, and these two numbers return below as the origin that the
    // template's position is added to.
    HWND parent = owner({20, 30, 300, 200});
    // The expected pixels are computed from the font's own dialog units instead of being written
    // out, so the test does not depend on the exact metrics of the Arial found.
    dialogs::DialogUnits units = dialogs::DialogUnits::of(*platform().fonts().find("Arial", 8, false));
    RECT window{}, client{};
    // Both rectangles are taken during WM_INITDIALOG, since the window no longer exists once run()
    // has returned. The 5 given to EndDialog comes back as the result of run().
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message != WM_INITDIALOG) return std::nullopt;
        GetWindowRect(dialog, &window);
        GetClientRect(dialog, &client);
        EndDialog(dialog, 5);
        return TRUE;
    };
    EXPECT_EQ(run(kProbeDialog, parent), 5);
    EXPECT_EQ(window.left, 20 + units.toPixelsX(8));
    EXPECT_EQ(window.top, 30 + units.toPixelsY(16));
    EXPECT_EQ(client.right, units.toPixelsX(124));
    EXPECT_EQ(client.bottom, units.toPixelsY(50));
    // The frame and caption lie outside the client area.
    EXPECT_GT(window.right - window.left, client.right);
    // What lies outside the client area is compared in both directions: the height has the caption
    // on top of the frame, so it must exceed the width's share, which is the frame alone.
    EXPECT_GT(window.bottom - window.top - client.bottom, window.right - window.left - client.right);
}

TEST_F(DialogRuns, ADialogThatWouldStandOffTheScreenIsMovedOntoIt) {
    RECT window{};
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message == WM_INITDIALOG) GetWindowRect(dialog, &window);
        if (message == WM_INITDIALOG) EndDialog(dialog, 1);
        return std::nullopt;
    };
    run(kFarDialog);
    // Exact equality on both edges: the dialog ends flush with the lower right corner of the 640
    // by 480 screen, so it was moved just as far as needed and no further.
    EXPECT_EQ(window.right, 640);
    EXPECT_EQ(window.bottom, 480);
}

TEST_F(DialogRuns, InitDialogNamesTheFirstTabStopAndCarriesTheParameterAndTheFocusGoesThere) {
    HWND focusAfter;
    short focusedId = 0;
    // The test works in two steps. WM_INITDIALOG checks the parameters and posts a message; that
    // message arrives after the dialog manager has placed the focus, which is too early to see
    // from within WM_INITDIALOG.
    onMessage = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<BOOL> {
        if (message == WM_INITDIALOG) {
            EXPECT_EQ(HWND(wParam), item(dialog, kField));
            EXPECT_EQ(lParam, 4711);
            PostMessage(dialog, WM_USER + 7, 0, 0);
        }
        if (message == WM_USER + 7) {
            focusAfter = GetFocus();
            focusedId = GetDlgCtrlID(focusAfter);
            EndDialog(dialog, 1);
        }
        return std::nullopt;
    };
    // Runs without an owner; 4711 is the value that must arrive as lParam of WM_INITDIALOG.
    run(kProbeDialog, HWND(), 4711);
    ASSERT_TRUE(focusAfter);
    EXPECT_EQ(focusedId, kField);
    // A focus that the dialog manager gives selects an edit field's text.
    bool selected = false;
    // The low word of lParam is the start of the selection and the high word its end, so 0 to
    // 0xFFFF selects the whole text. The message is looked for among those the controls received.
    for (const Heard& h : controlHeard)
        if (h.window == focusAfter && h.message == EM_SETSEL && h.lParam == MAKELONG(0, 0xFFFF)) selected = true;
    EXPECT_TRUE(selected);
}

TEST_F(DialogRuns, InitDialogReturningFalseKeepsTheFocusTheProcedureSet) {
    short focused = 0;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message == WM_INITDIALOG) {
            // The cancel button is not the first tab stop, so finding the focus there later shows
            // that the dialog manager left it alone. Returning FALSE is what asks for that; TRUE
            // would let the default focus replace it.
            SetFocus(item(dialog, IDCANCEL));
            PostMessage(dialog, WM_USER + 7, 0, 0);
            return FALSE;
        }
        if (message == WM_USER + 7) {
            focused = GetDlgCtrlID(GetFocus());
            EndDialog(dialog, 1);
        }
        return std::nullopt;
    };
    run(kProbeDialog);
    EXPECT_EQ(focused, IDCANCEL);
}

TEST_F(DialogRuns, TheOwnerIsDisabledWhileTheDialogRunsAndActiveAgainAfterIt) {
    HWND parent = owner();
    // Starts as TRUE so that the check below fails if the timer message never comes.
    BOOL enabledDuring = TRUE;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        // The dialog stays open for 100 ms, which gives its loop time to take the waiting click
        // before the timer ends it.
        if (message == WM_INITDIALOG) SetTimer(dialog, 1, 100, nullptr);
        if (message == WM_TIMER) {
            enabledDuring = IsWindowEnabled(parent);
            EndDialog(dialog, 3);
        }
        return std::nullopt;
    };
    // The click is queued before the dialog exists and is only read by the dialog's own loop, when
    // the owner is already disabled. That is why it results in a beep.
    click(290, 190);  // on the owner, beside the dialog
    EXPECT_EQ(run(kProbeDialog, parent), 3);
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(beeps(), 1) << "a press on the disabled owner only beeps";
    EXPECT_TRUE(IsWindowEnabled(parent));
    EXPECT_EQ(GetActiveWindow(), parent);
    EXPECT_EQ(topLevelWindows(platform()), 1);
}

TEST_F(DialogRuns, AHiddenDialogShowsItselfWhenItsLoopFirstFindsNothingWaiting) {
    std::vector<bool> visibleWhenPosted;
    // The posted message is already waiting when the loop starts, so it is handled while the
    // dialog is still hidden. The timer is not due for another 10 ms, so the loop runs dry in
    // between and shows the window. Hence false first, then true.
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message == WM_INITDIALOG) PostMessage(dialog, WM_USER + 7, 0, 0);
        if (message == WM_USER + 7) {
            visibleWhenPosted.push_back(IsWindowVisible(dialog) != 0);
            SetTimer(dialog, 1, 10, nullptr);
        }
        if (message == WM_TIMER) {
            visibleWhenPosted.push_back(IsWindowVisible(dialog) != 0);
            EndDialog(dialog, 1);
        }
        return std::nullopt;
    };
    run(kHiddenDialog);
    EXPECT_EQ(visibleWhenPosted, (std::vector<bool>{false, true}));
}

TEST_F(DialogRuns, EscapeAndCloseBecomeIdCancelAndEnterTheDefaultButton) {
    struct Case {
        std::function<void()> input;
        short result;
    } cases[] = {
        {[&] { press(VK_ESCAPE); }, IDCANCEL},
        {[&] { press(VK_RETURN); }, IDOK},
        {[&] { press(VK_F4, {VK_MENU}); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        // The input is queued before run() starts, so the dialog's loop finds it waiting. Each
        // case has a single input that must end its dialog; a dialog that ignored it would have
        // nothing else to close it.
        c.input();
        EXPECT_EQ(run(kProbeDialog), c.result);
    }
}

TEST_F(DialogRuns, TheHookSeesEveryMessageOfTheLoopAndCanEatIt) {
    // Static because the hook is a plain function and cannot capture. It is cleared first, since
    // its contents would otherwise survive into a repeated run of the test.
    static std::vector<std::pair<short, UINT>> seen;
    seen.clear();
    struct Hook {
        // A nonzero result tells the dialog loop that the message has been dealt with, so it is
        // neither translated nor dispatched. lParam carries a far pointer to the MSG, which
        // FarPointer turns into one that can be read here.
        static LRESULT CALLBACK filter(short code, WPARAM, LPARAM lParam) {
            const MSG* message = static_cast<const MSG*>(FarPointer(lParam));
            seen.push_back({code, message->message});
            // Escape is eaten: only Enter can end the dialog.
            return message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE;
        }
    };
    SetWindowsHook(WH_MSGFILTER, MakeProcInstance(Hook::filter, instance()));
    press(VK_ESCAPE);
    press(VK_RETURN);
    // Escape was queued first and would have ended the dialog with IDCANCEL, so the result IDOK
    // shows that it was really eaten.
    EXPECT_EQ(run(kProbeDialog), IDOK);
    bool sawEscape = std::any_of(seen.begin(), seen.end(), [](auto& s) { return s.second == WM_KEYDOWN; });
    EXPECT_TRUE(sawEscape);
    for (auto& s : seen) EXPECT_EQ(s.first, MSGF_DIALOGBOX);
}

TEST_F(DialogRuns, DialogsNestAndTheInnerEndReturnsToTheOuterLoop) {
    std::vector<std::string> order;
    onMessage = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
        // One handler serves both dialogs. They are told apart by their controls: the inner dialog
        // has no kField, so the lookup gives a null window there.
        bool inner = GetDlgItem(dialog, kField) == HWND();
        // Opening the inner dialog from a posted message, not from WM_INITDIALOG, makes sure that
        // the outer dialog is already running its own loop.
        if (message == WM_INITDIALOG && !inner) PostMessage(dialog, WM_USER + 7, 0, 0);
        if (message == WM_USER + 7) {
            order.push_back("outer opens inner");
            // This call does not return until the inner dialog has ended, so the outer handler
            // stays suspended in the middle of this message while the inner loop runs.
            short result = DialogBox(instance(), MAKEINTRESOURCE(kInnerDialog), dialog, procedure());
            order.push_back("inner gave " + std::to_string(result) + ", outer enabled " +
                            std::to_string(IsWindowEnabled(dialog)));
            // Ends the outer dialog through its normal cancel command. The branch below ignores it
            // because inner is false for the outer dialog.
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        }
        if (message == WM_COMMAND && inner) {
            EndDialog(dialog, 9);
            return TRUE;
        }
        (void)wParam;
        return std::nullopt;
    };
    // Posted messages are taken before input, so the inner dialog is open by the time Enter is
    // read and receives it. Had the outer dialog taken the key, its result would not be IDCANCEL.
    press(VK_RETURN);
    EXPECT_EQ(run(kProbeDialog), IDCANCEL);
    EXPECT_EQ(order, (std::vector<std::string>{"outer opens inner", "inner gave 9, outer enabled 1"}));
}

// A global because a window procedure has no other place to count in; the test sets it back to 0
// before the dialog runs.
int ownerTicks = 0;
LRESULT CALLBACK countingTicks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) ++ownerTicks;
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(DialogRuns, OtherWindowsTimersGoOnWhileADialogRuns) {
    WNDCLASS c{};
    c.lpfnWndProc = countingTicks;
    c.hInstance = instance();
    c.lpszClassName = "TICKER";
    RegisterClass(&c);
    HWND parent = CreateWindowEx(0, "TICKER", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU(), instance(),
                                 nullptr);
    // At 50 ms against the dialog's 1000 ms, about 20 ticks are due. Asking for 15 leaves room for
    // ticks that merge or come late, yet fails if the dialog's loop holds back timers of other
    // windows.
    SetTimer(parent, 200, 50, nullptr);
    ownerTicks = 0;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message == WM_INITDIALOG) SetTimer(dialog, 1, 1000, nullptr);
        if (message == WM_TIMER) EndDialog(dialog, 1);
        return std::nullopt;
    };
    run(kProbeDialog, parent);
    EXPECT_GE(ownerTicks, 15);
}

// Returning TRUE stops further handling of WM_SETCURSOR; passing it on to DefWindowProc would
// allow another cursor to be set over the hidden one.
LRESULT CALLBACK hidingThePointer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETCURSOR) {
        SetCursor(HCURSOR());
        return TRUE;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// A saver hides the pointer over its window; over a dialog on top of it the
// pointer shows as the platform's arrow, so that a person can click.
TEST_F(DialogRuns, ThePointerShowsAsTheArrowOverADialogAboveAWindowThatHidesIt) {
    WNDCLASS c{};
    c.lpfnWndProc = hidingThePointer;
    c.hInstance = instance();
    c.lpszClassName = "HIDER";
    RegisterClass(&c);
    HWND saver = CreateWindowEx(WS_EX_TOPMOST, "HIDER", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND(), HMENU(),
                                instance(), nullptr);
    std::vector<bool> shown;
    auto moveAt = [&](uint64_t at, int x, int y) {
        InputEvent move;
        move.kind = InputEvent::Kind::PointerMove;
        move.x = x;
        move.y = y;
        display().schedule(at, move);
    };
    // The moves and the timer interleave: at 100 the pointer goes over the dialog, near 250 the
    // first tick reads it, at 400 it moves to the window behind, and near 500 the second tick
    // reads it again and ends the dialog.
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message == WM_INITDIALOG) {
            RECT r;
            GetWindowRect(dialog, &r);
            // The offset of 20, 30 from the corner puts the pointer well within the dialog,
            // wherever its template has placed it.
            moveAt(100, r.left + 20, r.top + 30);
            moveAt(400, 600, 460);
            SetTimer(dialog, 1, 250, nullptr);
        }
        if (message == WM_TIMER) {
            shown.push_back(platform().user().pointer().visible());
            if (shown.size() == 2) EndDialog(dialog, 1);
        }
        return std::nullopt;
    };
    run(kProbeDialog, saver);
    EXPECT_EQ(shown, (std::vector<bool>{true, false})) << "over the dialog, then over the window that hides it";
}

}  // namespace
}  // namespace velquin::testing
