// The dialog keyboard, key by key: where the focus goes, which command the
// dialog hears, and when the platform only beeps.
#include "DialogFixture.h"

namespace velquin::testing {
namespace {

// One key stroke and the keys held down around it, in the form that press takes.
struct Key {
    WORD key;
    std::vector<WORD> held;
};

// One row of the table: the keys to type, an optional change to the dialog beforehand, and the
// focus, commands and beeps expected at the end.
struct KeyCase {
    const char* what;
    std::vector<Key> keys;
    short focusAfter;            // control id, 0 for none
    std::vector<UINT> commands;  // WM_COMMAND ids the dialog heard
    std::function<void(HWND)> prepare = nullptr;
    int beeps = 0;
};

// GoogleTest finds this by its name and prints the row's description with a failure, instead of
// the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

class DialogKeys : public DialogFixture, public ::testing::WithParamInterface<KeyCase> {};

// Types the row's keys into the probe dialog and lets a timer end it, so that every row closes the
// same way and the focus can be read while the dialog is still open.
TEST_P(DialogKeys, MoveTheFocusAndGiveCommands) {
    const KeyCase& c = GetParam();
    short focused = -1;
    onMessage = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (message == WM_INITDIALOG) {
            if (c.prepare) c.prepare(dialog);
            // The longest row is five Tabs, ten events in milliseconds 1 to 10, so all keys are
            // done when the timer fires.
            SetTimer(dialog, 1, 1000, nullptr);
        }
        if (message == WM_TIMER) {
            focused = GetDlgCtrlID(GetFocus());
            EndDialog(dialog, 0);
        }
        // Keeps the fixture's default from ending the dialog on IDOK or IDCANCEL, which would
        // close it before the timer reads the focus. The command has been recorded by then.
        if (message == WM_COMMAND) return TRUE;
        return std::nullopt;
    };
    // Queued ahead of run, which does not return until the dialog has ended.
    for (const Key& k : c.keys) press(k.key, k.held);
    run(kProbeDialog);
    EXPECT_EQ(focused, c.focusAfter);
    EXPECT_EQ(commandsHeard(), c.commands);
    EXPECT_EQ(beeps(), c.beeps);
}

const Key tab{VK_TAB, {}};
const Key backTab{VK_TAB, {VK_SHIFT}};
const Key down{VK_DOWN, {}};
const Key up{VK_UP, {}};
const Key enter{VK_RETURN, {}};
// Letter keys have the code of their capital letter, so callers must pass a capital.
Key alt(char letter) { return {WORD(letter), {VK_MENU}}; }

// Rows start on the field unless their keys move away. Five Tabs pass kTick, kOther, OK and Cancel
// and arrive at the field again. Arrows stay among the two check boxes, so a second Down returns
// to kTick and Up from kTick wraps to kOther. From kTick, the shared letter O goes to kOther and
// then to OK, with no command, whereas a letter that belongs to one button or check box also
// clicks it.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogKeys,
    ::testing::Values(
        KeyCase{"nothing: the first tab stop", {}, kField, {}}, KeyCase{"Tab to the next tab stop", {tab}, kTick, {}},
        KeyCase{"Tab skips the label, twice goes on", {tab, tab}, kOther, {}},
        KeyCase{"Shift+Tab wraps to the last", {backTab}, IDCANCEL, {}},
        KeyCase{"Tab wraps to the first", {tab, tab, tab, tab, tab}, kField, {}},
        KeyCase{"an arrow in a field that wants them stays", {down}, kField, {}},
        KeyCase{"arrows move inside a group", {tab, down}, kOther, {}},
        KeyCase{"and wrap inside it", {tab, down, down}, kTick, {}}, KeyCase{"up goes back", {tab, up}, kOther, {}},
        KeyCase{"Tab skips a disabled control",
                {tab},
                kOther,
                {},
                [](HWND d) { EnableWindow(GetDlgItem(d, kTick), FALSE); }},
        KeyCase{
            "Tab skips a hidden control", {tab}, kOther, {}, [](HWND d) { ShowWindow(GetDlgItem(d, kTick), SW_HIDE); }},
        KeyCase{"Enter gives the default button", {enter}, kField, {IDOK}},
        KeyCase{"Enter on a push button gives that button", {backTab, enter}, IDCANCEL, {IDCANCEL}},
        KeyCase{"Enter after DM_SETDEFID",
                {enter},
                kField,
                {IDCANCEL},
                [](HWND d) { SendMessage(d, DM_SETDEFID, IDCANCEL, 0); }},
        KeyCase{"Enter on a disabled default button only beeps",
                {enter},
                kField,
                {},
                [](HWND d) { EnableWindow(GetDlgItem(d, IDOK), FALSE); },
                1},
        KeyCase{"Escape gives IDCANCEL", {{VK_ESCAPE, {}}}, kField, {IDCANCEL}},
        KeyCase{"Ctrl+Esc is not the dialog's", {{VK_ESCAPE, {VK_CONTROL}}}, kField, {}},
        KeyCase{"Alt and a label's letter go to the control after it", {tab, alt('N')}, kField, {}},
        KeyCase{"Alt and a button's letter press it", {alt('C')}, kField, {IDCANCEL}},
        KeyCase{"Alt and a check box's letter focus and click it", {alt('T')}, kTick, {kTick}},
        KeyCase{"a letter alone in a field is the field's", {{'O', {}}}, kField, {}},
        KeyCase{"a letter alone on a button is a mnemonic", {tab, {'N', {}}}, kField, {}},
        KeyCase{"a letter two controls carry moves between them without a click", {tab, {'O', {}}}, kOther, {}},
        KeyCase{"and goes on to the next one", {tab, {'O', {}}, {'O', {}}}, IDOK, {}},
        KeyCase{"an unknown mnemonic does nothing", {alt('Z')}, kField, {}}));

}  // namespace
}  // namespace velquin::testing
