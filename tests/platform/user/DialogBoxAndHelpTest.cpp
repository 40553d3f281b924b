/*
 * Checks what DialogBox, DialogBoxParam and WinHelp return when a template or help file is
 * missing, when the help file exists, and when a fault is injected.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/UserFixture.h"

namespace velquin::testing {
namespace {

class DialogBoxAndHelp : public UserFixture {};

TEST_F(DialogBoxAndHelp, AMissingTemplateGivesMinusOneAndHelpTakesOnlyWhatItCan) {
    EXPECT_EQ(DialogBox(HINSTANCE(1), MAKEINTRESOURCE(2003), HWND(), FARPROC()), -1) << "no such template";
    EXPECT_EQ(WinHelp(HWND(), "zarn4olv.hlp", HELP_CONTEXT, 9000), 0) << "a missing file";
    EXPECT_EQ(WinHelp(HWND(), "", HELP_CONTEXT, 9000), 0);
    EXPECT_EQ(WinHelp(HWND(), "zarn4olv.hlp", HELP_QUIT, 0), 1);
    // With the file in place the call that gave 0 above gives 1.
    std::ofstream(settingsFile("zarn4olv.hlp")) << "help";
    EXPECT_EQ(WinHelp(HWND(), "zarn4olv.hlp", HELP_CONTEXT, 9000), 1);

    // From here on the named calls fail, even HELP_QUIT, which succeeded above without any file.
    platform().faults().add({"WinHelp", 0});
    platform().faults().add({"DialogBox", 0});
    EXPECT_EQ(WinHelp(HWND(), "zarn4olv.hlp", HELP_QUIT, 0), 0);
    EXPECT_EQ(DialogBoxParam(HINSTANCE(1), MAKEINTRESOURCE(2001), HWND(), FARPROC(), 0), -1);
}

}  // namespace
}  // namespace velquin::testing
