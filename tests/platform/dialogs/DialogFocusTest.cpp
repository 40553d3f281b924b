// The default look that follows the focus, WM_NEXTDLGCTL, the focus kept
// while a dialog is inactive, a handled deactivation, and what disabling the
// focused control does.
#include "DialogFixture.h"
#include "user/User.h"

namespace velquin::testing {
namespace {

using DialogFocus = DialogFixture;

// The push buttons that were told to take (true) or give up (false) the default look, in order.
std::vector<std::pair<short, bool>> lookChanges(const std::vector<Heard>& heard) {
    std::vector<std::pair<short, bool>> out;
    // Only the low four bits of wParam hold the button kind, so the rest is masked off before
    // comparing.
    for (const Heard& h : heard)
        if (h.message == BM_SETSTYLE) out.push_back({GetDlgCtrlID(h.window), (h.wParam & 0x0F) == BS_DEFPUSHBUTTON});
    return out;
}

// Focus starts on the field with OK as default. Shift+Tab wraps to Cancel, which takes the look
// from OK; Tab wraps back to the field, and OK gets it again. That makes four changes, in this
// order.
TEST_F(DialogFocus, APushButtonWithTheFocusHoldsTheDefaultLookAndGivesItBackWhenItLeaves) {
    std::vector<std::pair<short, bool>> changes;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        // The two presses take up milliseconds 1 to 6, so a timer at 1000 fires after both have
        // been handled.
        if (message == WM_INITDIALOG) SetTimer(dialog, 1, 1000, nullptr);
        if (message == WM_TIMER) {
            // Copied before EndDialog, so nothing that closing the dialog sends can add to the
            // list.
            changes = lookChanges(controlHeard);
            EndDialog(dialog, 0);
        }
        return std::nullopt;
    };
    press(VK_TAB, {VK_SHIFT});  // onto Cancel
    press(VK_TAB);              // back to the field
    run(kProbeDialog);
    EXPECT_EQ(changes,
              (std::vector<std::pair<short, bool>>{{IDOK, false}, {IDCANCEL, true}, {IDCANCEL, false}, {IDOK, true}}));
}

TEST_F(DialogFocus, DmSetDefIdMovesTheLookUnlessAPushButtonHoldsItForNow) {
    std::vector<std::pair<short, bool>> changes;
    LRESULT asked = 0;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message == WM_INITDIALOG) {
            // No push button has the focus yet, so the new default id is simply taken over and
            // DM_GETDEFID reports it with DC_HASDEFID.
            SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
            asked = SendMessage(dialog, DM_GETDEFID, 0, 0);
            SetFocus(GetDlgItem(dialog, IDOK));
            // Drops the look changes of the steps above; only those caused by the next DM_SETDEFID
            // are to be counted.
            controlHeard.clear();
            SendMessage(dialog, DM_SETDEFID, kTick, 0);
            changes = lookChanges(controlHeard);
            EndDialog(dialog, 0);
            // FALSE tells the dialog manager that the procedure has set the focus itself.
            return FALSE;
        }
        return std::nullopt;
    };
    run(kProbeDialog);
    EXPECT_EQ(asked, MAKELONG(IDCANCEL, DC_HASDEFID));
    EXPECT_TRUE(changes.empty());  // OK has the focus and keeps the look
}

TEST_F(DialogFocus, NextDialogControlTakesAHandleOrADirectionAndSelectsAFieldsText) {
    std::vector<short> focused;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message != WM_INITDIALOG) return std::nullopt;
        // A nonzero lParam means that wParam is a window handle. With lParam 0, wParam is a
        // direction: 0 for the next tab stop, other values for the previous one.
        SendMessage(dialog, WM_NEXTDLGCTL, WPARAM(GetDlgItem(dialog, IDOK).value), 1);
        focused.push_back(GetDlgCtrlID(GetFocus()));
        SendMessage(dialog, WM_NEXTDLGCTL, 0, 0);
        focused.push_back(GetDlgCtrlID(GetFocus()));
        // Two steps back from Cancel: first to OK, then to kOther, the tab stop before it.
        SendMessage(dialog, WM_NEXTDLGCTL, 1, 0);
        SendMessage(dialog, WM_NEXTDLGCTL, 1, 0);
        focused.push_back(GetDlgCtrlID(GetFocus()));
        EndDialog(dialog, 0);
        return FALSE;
    };
    run(kProbeDialog);
    EXPECT_EQ(focused, (std::vector<short>{IDOK, IDCANCEL, kOther}));
}

TEST_F(DialogFocus, TheFocusComesBackToItsControlWhenTheDialogIsActiveAgain) {
    HWND other = owner({400, 300, 500, 400});
    short back = 0;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        // Posted rather than done at once, so that the dialog has finished starting up and given
        // out its first focus before the test moves it.
        if (message == WM_INITDIALOG) PostMessage(dialog, WM_USER + 7, 0, 0);
        if (message == WM_USER + 7) {
            SetFocus(GetDlgItem(dialog, kOther));
            SetFocus(other);
            // The focus is given to the dialog itself, not to a control. Ending up on kOther, and
            // not on the field as the first tab stop, shows that the dialog remembered it.
            SetFocus(dialog);
            back = GetDlgCtrlID(GetFocus());
            EndDialog(dialog, 0);
        }
        return std::nullopt;
    };
    run(kProbeDialog);
    EXPECT_EQ(back, kOther);
}

TEST_F(DialogFocus, AProcedureThatHandlesADeactivationKeepsItsDialogActive) {
    HWND other = owner({400, 300, 500, 400});
    bool stayed = false;
    onMessage = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
        // A wParam of 0 announces a deactivation. TRUE marks it as handled, which is what should
        // keep the dialog active when SetFocus names the other window.
        if (message == WM_NCACTIVATE && wParam == 0) return TRUE;
        if (message == WM_INITDIALOG) PostMessage(dialog, WM_USER + 7, 0, 0);
        if (message == WM_USER + 7) {
            SetFocus(other);
            stayed = GetActiveWindow() == dialog;
            EndDialog(dialog, 0);
        }
        return std::nullopt;
    };
    run(kProbeDialog);
    EXPECT_TRUE(stayed);
}

TEST_F(DialogFocus, ADisabledControlLosesTheFocusAndTheKeyboardGoesOnFromTheDialog) {
    // -1 is no control's id, so a step that was not reached cannot pass for "no focus", which is
    // stored as 0.
    short afterDisable = -1;
    short afterTab = -1;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message == WM_INITDIALOG) PostMessage(dialog, WM_USER + 7, 0, 0);
        if (message == WM_USER + 7) {
            // This has to happen before the Tab scheduled for millisecond 1. If Tab came first,
            // the focus would already be on kTick, and disabling the field would not take it away.
            EnableWindow(GetDlgItem(dialog, kField), FALSE);
            afterDisable = GetFocus() ? GetDlgCtrlID(GetFocus()) : 0;
            SetTimer(dialog, 1, 1000, nullptr);
        }
        if (message == WM_TIMER) {
            // With no control focused, Tab still moves on to kTick, the tab stop after the
            // disabled field.
            afterTab = GetDlgCtrlID(GetFocus());
            EndDialog(dialog, 0);
        }
        return std::nullopt;
    };
    press(VK_TAB);
    run(kProbeDialog);
    EXPECT_EQ(afterDisable, 0);
    EXPECT_EQ(afterTab, kTick);
}

}  // namespace
}  // namespace velquin::testing
