/*
 * Runs modal dialogs from a small in-memory module and records what their procedure and their
 * probe controls hear. A test sets onMessage, schedules keys or clicks, and then calls run, which
 * returns when the dialog ends. The window procedures are static, so they find the test's state
 * through currentFixture, which the constructor sets and the destructor puts back. Scheduled input
 * and timers share the display's virtual time, so input has to be queued before run.
 */
#include "DialogFixture.h"

#include <algorithm>

#include "kernel/Kernel.h"
#include "user/User.h"

namespace velquin::testing {

namespace {

// The fixture that the static callbacks write to; null while none is alive, so they must not run
// outside a fixture's lifetime.
DialogFixture* currentFixture = nullptr;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kVisibleChild = WS_CHILD | WS_VISIBLE;

// The probe's kind lives in the low byte of its style, as a control's own style would.
enum : DWORD { kAsLabel = 0x01, kAsField = 0x02, kAsCheck = 0x03, kAsPush = 0x04, kAsDefaultPush = 0x05 };

// WS_GROUP splits the controls into the field alone, the two check boxes, and OK with Cancel;
// arrow keys are tested against these groups. The letter O is carried both by "T&ock" and "&OK",
// and the label's N leads to the field after it. The keyboard table depends on this order and
// these letters.
const DIALOGITEMTEMPLATE kProbeItems[] = {
    {kLabel, "PROBE", "&Name:", kVisibleChild | kAsLabel, 4, 6, 30, 8},
    {kField, "PROBE", "", kVisibleChild | WS_TABSTOP | WS_GROUP | kAsField, 36, 4, 40, 12},
    {kTick, "PROBE", "&Tick", kVisibleChild | WS_TABSTOP | WS_GROUP | kAsCheck, 4, 22, 40, 10},
    {kOther, "PROBE", "T&ock", kVisibleChild | WS_TABSTOP | kAsCheck, 4, 34, 40, 10},
    {IDOK, "PROBE", "&OK", kVisibleChild | WS_TABSTOP | WS_GROUP | kAsDefaultPush, 80, 4, 40, 14},
    {IDCANCEL, "PROBE", "&Cancel", kVisibleChild | WS_TABSTOP | kAsPush, 80, 22, 40, 14},
};
const DIALOGITEMTEMPLATE kTwoFieldItems[] = {
    {kField, "PROBE", "", kVisibleChild | WS_TABSTOP | kAsField, 4, 4, 40, 12},
    {kOther, "PROBE", "", kVisibleChild | WS_TABSTOP | kAsField, 4, 20, 40, 12},
    {IDCANCEL, "PROBE", "&Cancel", kVisibleChild | WS_TABSTOP | kAsPush, 50, 4, 40, 14},
};
// Real edit controls instead of probes, because the item tests need text that is truly stored and
// masked.
const DIALOGITEMTEMPLATE kEditItems[] = {
    {kSecret, "edit", "", kVisibleChild | WS_BORDER | WS_TABSTOP | ES_PASSWORD, 4, 4, 60, 12},
    {kPlain, "edit", "", kVisibleChild | WS_BORDER | WS_TABSTOP, 4, 20, 60, 12},
};
const DIALOGITEMTEMPLATE kInnerItems[] = {
    {IDOK, "PROBE", "&OK", kVisibleChild | WS_TABSTOP | kAsDefaultPush, 4, 4, 40, 14},
};

// The last number of each entry is its item count, written by hand: it has to be changed together
// with the item array.
const DIALOGTEMPLATE kDialogs[] = {
    {kProbeDialog, kDialogStyle | WS_VISIBLE, 8, 16, 124, 50, "Probe", "Arial", 8, kProbeItems, 6},
    {kHiddenDialog, kDialogStyle, 8, 16, 124, 50, "Hidden", "Arial", 8, kProbeItems, 6},
    {kFarDialog, kDialogStyle | WS_VISIBLE, 900, 700, 60, 40, "Far", "Arial", 8, kInnerItems, 1},
    {kInnerDialog, kDialogStyle | WS_VISIBLE, 4, 4, 60, 30, "Inner", "Arial", 8, kInnerItems, 1},
    {kTwoFieldDialog, kDialogStyle | WS_VISIBLE, 8, 16, 100, 40, "Two", "Arial", 8, kTwoFieldItems, 3},
    {kEditDialog, kDialogStyle | WS_VISIBLE, 8, 16, 100, 40, "Edit", "Arial", 8, kEditItems, 2},
};

const EXPORTENTRY kExports[] = {
    {"TESTDIALOG", reinterpret_cast<void (*)()>(DialogFixture::TESTDIALOG)},
};
const MODULEDEFINITION kModule = {"DIALOGTEST",
                                  "Dialog test",
                                  0x030A,
                                  4000,
                                  5000,
                                  kExports,
                                  1,
                                  nullptr,
                                  0,
                                  nullptr,
                                  0,
                                  kDialogs,
                                  short(sizeof kDialogs / sizeof kDialogs[0])};

}  // namespace

// Builds the platform, then registers the module and the probe class that its templates name.
// previous_ is initialised before the body overwrites currentFixture, so it still holds the outer
// fixture.
DialogFixture::DialogFixture(PlatformConfig config)
    : test_({640, 480},
            [&] {
                // Limits a run to 600000 ms of virtual time, whatever the caller's config says, so
                // a dialog that nobody ends stops with RunStopped, which run turns into a test
                // failure.
                config.runForMs = 600000;
                return std::move(config);
            }()),
      previous_(currentFixture) {
    currentFixture = this;
    platform().kernel().loadModule(kModule);
    // beeps and the password test read the trace back from memory.
    platform().trace().keepInMemory(true);
    WNDCLASS probe{};
    probe.lpfnWndProc = probeProcedure;
    probe.hInstance = instance();
    probe.lpszClassName = "PROBE";
    EXPECT_NE(RegisterClass(&probe), 0);
}

DialogFixture::~DialogFixture() { currentFixture = previous_; }

DialogFixture& DialogFixture::current() { return *currentFixture; }

HINSTANCE DialogFixture::instance() { return platform().kernel().instance(); }

FARPROC DialogFixture::procedure() { return MakeProcInstance(TESTDIALOG, instance()); }

// Blocks until the dialog ends and returns the value given to EndDialog. When the run is stopped
// instead, the failure is recorded and -2 returned, so the test still reaches its own
// expectations.
short DialogFixture::run(UINT templateId, HWND ownerWindow, LPARAM initParam) {
    try {
        return DialogBoxParam(instance(), MAKEINTRESOURCE(templateId), ownerWindow, procedure(), initParam);
    } catch (const RunStopped&) {
        ADD_FAILURE() << "the dialog was still running when the run's time was over";
        return -2;
    }
}

// Each event takes the next millisecond, and held keys are released in reverse order. As a first
// call, press(VK_TAB, {VK_SHIFT}) gives Shift down at 1, Tab down at 2, Tab up at 3 and Shift up
// at 4; the next call starts at 5.
void DialogFixture::press(WORD key, std::vector<WORD> held) {
    auto key_ = [](WORD k, bool down) {
        InputEvent e;
        e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.virtualKey = k;
        return e;
    };
    for (WORD h : held) display().schedule(nextInputAt_++, key_(h, true));
    display().schedule(nextInputAt_++, key_(key, true));
    display().schedule(nextInputAt_++, key_(key, false));
    for (auto it = held.rbegin(); it != held.rend(); ++it) display().schedule(nextInputAt_++, key_(*it, false));
}

void DialogFixture::click(int x, int y) {
    for (bool down : {true, false}) {
        InputEvent e;
        e.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        e.x = x;
        e.y = y;
        display().schedule(nextInputAt_++, e);
    }
}

HWND DialogFixture::owner(Rect rect) {
    WNDCLASS c{};
    c.lpfnWndProc = DefWindowProc;
    c.hInstance = instance();
    c.lpszClassName = "OWNER";
    RegisterClass(&c);
    return CreateWindowEx(0, "OWNER", "", WS_POPUP | WS_VISIBLE, short(rect.left), short(rect.top), short(rect.width()),
                          short(rect.height()), HWND(), HMENU(), instance(), nullptr);
}

// Includes commands that onMessage answered itself, since the dialog procedure records a message
// before passing it on.
std::vector<UINT> DialogFixture::commandsHeard() const {
    std::vector<UINT> ids;
    for (const Heard& h : dialogHeard)
        if (h.message == WM_COMMAND) ids.push_back(h.wParam);
    return ids;
}

// Counts trace lines, not sounds. The const_cast is there because platform() is not const.
int DialogFixture::beeps() const {
    const auto& lines = const_cast<DialogFixture*>(this)->platform().trace().lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("\"beep\"") != std::string::npos; }));
}

BOOL CALLBACK DialogFixture::TESTDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogFixture& fixture = current();
    // Recorded first, so that a message is kept even if onMessage ends the dialog or sends further
    // messages.
    fixture.dialogHeard.push_back({dialog, message, wParam, lParam});
    // An empty optional falls through to the defaults below; an answer of FALSE is still an answer
    // and returns at once.
    if (fixture.onMessage)
        if (auto answer = fixture.onMessage(dialog, message, wParam, lParam)) return *answer;
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dialog, short(wParam));
        return TRUE;
    }
    return FALSE;
}

// Stands in for a label, field, check box or push button according to the low byte of its style,
// and records each message before answering it.
LRESULT CALLBACK DialogFixture::probeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogFixture& fixture = current();
    fixture.controlHeard.push_back({window, message, wParam, lParam});
    DWORD kind = DWORD(GetWindowLong(window, GWL_STYLE)) & 0xFF;
    // The first message from a window sets its look from its style; later ones find the entry
    // already there and leave it, so a change made by BM_SETSTYLE lasts.
    auto looksDefault = fixture.looksDefault_.try_emplace(window.value, kind == kAsDefaultPush).first;
    switch (message) {
        case WM_GETDLGCODE:
            switch (kind) {
                case kAsLabel: return DLGC_STATIC;
                case kAsField: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
                case kAsCheck: return DLGC_BUTTON;
                // A push button reports its current look, not the one it was created with.
                default: return DLGC_BUTTON | (looksDefault->second ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
            }
        case BM_SETSTYLE: looksDefault->second = (wParam & 0x0F) == BS_DEFPUSHBUTTON; return 0;
        // Reports a click to the parent: the control's id in wParam, its handle in the low word of
        // lParam and BN_CLICKED in the high word.
        case 0x00F5:
            SendMessage(GetParent(window), WM_COMMAND, GetWindowWord(window, GWW_ID),
                        MAKELONG(window.value, BN_CLICKED));
            return 0;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace velquin::testing
