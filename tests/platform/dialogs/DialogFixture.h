// Dialogs of the tests' own: a module with a few templates whose controls
// are probes (a class of the test's that records what it hears and answers
// WM_GETDLGCODE as the kind of control it stands for), one exported dialog
// procedure that a test steers, and scripted input on virtual time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/TestPlatform.h"
#include "windows.h"

namespace velquin::testing {

// Template ids.
enum : UINT {
    kProbeDialog = 1,
    kHiddenDialog = 2,
    kFarDialog = 3,
    kInnerDialog = 4,
    kTwoFieldDialog = 5,
    kEditDialog = 6
};
// Control ids of the probe dialog.
enum : short { kLabel = 10, kField = 11, kTick = 12, kOther = 13, kSecret = 21, kPlain = 22 };

struct Heard {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class DialogFixture : public ::testing::Test {
public:
    static BOOL CALLBACK TESTDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK probeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    explicit DialogFixture(PlatformConfig config = {});
    ~DialogFixture() override;
    static DialogFixture& current();

    // What the dialog procedure does: the answer of onMessage when it gives
    // one, else TRUE for WM_INITDIALOG, EndDialog with the id for IDOK and
    // IDCANCEL (TRUE), FALSE for the rest.
    std::function<std::optional<BOOL>(HWND, UINT, WPARAM, LPARAM)> onMessage;
    std::vector<Heard> dialogHeard;   // by the dialog procedure
    std::vector<Heard> controlHeard;  // by the probes

    // Runs a dialog of the module; fails the test if the run stops instead.
    short run(UINT templateId, HWND owner = HWND(), LPARAM initParam = 0);
    FARPROC procedure();

    // Input at the next moments of virtual time.
    void press(WORD key, std::vector<WORD> held = {});
    void click(int x, int y);

    HWND owner(Rect rect = {20, 30, 300, 200});
    // A probe control of the running dialog, by id.
    static HWND item(HWND dialog, short id) { return GetDlgItem(dialog, id); }
    std::vector<UINT> commandsHeard() const;
    int beeps() const;

    Platform& platform() { return test_.platform(); }
    HeadlessDisplay& display() { return test_.display(); }
    HINSTANCE instance();

private:
    TestPlatform test_;
    uint64_t nextInputAt_ = 1;
    std::map<WORD, bool> looksDefault_;  // by window handle
    DialogFixture* previous_;
};

}  // namespace velquin::testing
