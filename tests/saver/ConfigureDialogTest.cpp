// The configuration dialog and the About box through the real headless
// executable: scripted keys, then control.ini byte for byte and the trace.
// The dialog opens at 0 ms with the focus in the interval field.
#include <gtest/gtest.h>

#include "saver/SaverTestSupport.h"

namespace saver::testing {
namespace {

// Other savers, a comment and the shared password around the saver's own
// section, whose keys are partly missing.
const std::string kBefore = "; Bildschirmschoner\r\n[Screen Saver.Marquee]\r\nSpeed=7\r\n\r\n";
const std::string kAfter = "\r\n[ScreenSaver]\r\nPassword=Ckc+n'\r\n";
std::string withSection(const std::string& lines) {
    return kBefore + "[Screen Saver.Velquin Zar4 Olv]\r\n; von Hand\r\n" + lines + kAfter;
}
const std::string kHandEdited = withSection("Speed=250\r\nxVelocity=4\r\nPWProtected=0\r\n");
const std::string kProtected = withSection("Speed=250\r\nxVelocity=4\r\nPWProtected=1\r\n");

ProcessRun runConfigure(const std::string& settings, const std::string& script) {
    ProcessOptions options;
    options.commandWords = {"/c"};
    options.inputScript = script;
    options.settingsFile = settings;
    options.platformOptions = {"--run-for=5000"};
    return runSaverProcess(options);
}

struct FileCase {
    const char* what;
    const std::string& settings;
    const char* script;
    std::string expected;  // control.ini at the end
};

const FileCase fileCases[] = {
    {"OK stores the values shown: the missing keys after the section's last key, all else as it was", kHandEdited,
     "1000 key Enter\n",
     withSection("Speed=250\r\nxVelocity=4\r\nPWProtected=0\r\nxPosition=0\r\nyPosition=0\r\nyVelocity=3\r\n"
                 "usedLines=5\r\n")},
    {"the check box clicked once stores protection", kHandEdited, "1000 keys Alt+K\n1100 key Enter\n",
     withSection("Speed=250\r\nxVelocity=4\r\nPWProtected=1\r\nxPosition=0\r\nyPosition=0\r\nyVelocity=3\r\n"
                 "usedLines=5\r\n")},
    {"clicked twice it stores what it showed", kProtected, "1000 keys Alt+K\n1100 keys Alt+K\n1200 key Enter\n",
     withSection("Speed=250\r\nxVelocity=4\r\nPWProtected=1\r\nxPosition=0\r\nyPosition=0\r\nyVelocity=3\r\n"
                 "usedLines=5\r\n")},
    {"Cancel writes nothing, after clicks too", kHandEdited,
     "1000 keys Alt+K\n1100 keys Alt+K\n1200 keys Alt+K\n1300 key Escape\n", kHandEdited},
    {"... and the Cancel button likewise", kHandEdited, "1000 keys Alt+K\n1100 keys Alt+A\n", kHandEdited},
    {"without a file OK makes the section alone", "", "1000 key Enter\n",
     "[Screen Saver.Velquin Zar4 Olv]\r\nSpeed=100\r\nxPosition=0\r\nyPosition=0\r\nxVelocity=2\r\nyVelocity=3\r\n"
     "usedLines=5\r\nPWProtected=0\r\n"},
};

TEST(ConfigureDialog, WritesTheSevenSettingsOnOkAndNothingElse) {
    for (const auto& c : fileCases) {
        SCOPED_TRACE(c.what);
        ProcessRun run = runConfigure(c.settings, c.script);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.settingsAfter, c.expected);
    }
}

// The arguments after the first (a window handle), joined.
std::string argumentsAfterTheFirst(const TraceRecord& call) {
    auto items = listItems(call.args);
    std::string joined;
    for (size_t i = 1; i < items.size(); ++i) joined += (i > 1 ? "," : "") + items[i];
    return joined;
}

// The values typed into the six fields, the interval's first; a field's
// text is selected when Tab brings the focus, so typing replaces it, and an
// empty entry is the text deleted. The limits of the values, in order:
// velocities 1 to 25, lines 1 to 32, the rest as read.
struct EntryCase {
    std::vector<std::string> typed;
    std::string stored;  // the seven lines of the section, in the order they are written
};

std::string storedLines(const char* speed, const char* x, const char* y, const char* xv, const char* yv,
                        const char* lines) {
    return std::string("Speed=") + speed + "\r\nxPosition=" + x + "\r\nyPosition=" + y + "\r\nxVelocity=" + xv +
           "\r\nyVelocity=" + yv + "\r\nusedLines=" + lines + "\r\nPWProtected=0\r\n";
}

const EntryCase entryCases[] = {
    {{"250", "-10", "7", "0", "-3", "0"}, storedLines("250", "-10", "7", "1", "1", "1")},
    {{"", "0", "0", "", "", ""}, storedLines("0", "0", "0", "1", "1", "1")},
    {{"999", "-99", "999", "26", "300", "33"}, storedLines("999", "-99", "999", "25", "25", "32")},
    // The fields are 16 units wide and do not scroll: what does not fit is refused.
    {{"65535", "32767", "-32768", "25", "1", "32"}, storedLines("655", "327", "-32", "25", "1", "32")},
    {{"100", "1", "2", "25", "1", "32"}, storedLines("100", "1", "2", "25", "1", "32")},
    {{"7x", "abc", "+5", "3", "4", "-1"}, storedLines("0", "0", "0", "3", "4", "1")},
};

TEST(ConfigureDialog, StoresTheEntriesWithinTheirLimits) {
    for (const auto& c : entryCases) {
        std::vector<std::string> events;
        for (const auto& typed : c.typed) {
            events.push_back(typed.empty() ? "key Delete" : "type " + typed);
            events.push_back("key Tab");
        }
        events.back() = "key Enter";
        SCOPED_TRACE(timedScript(events));
        ProcessRun run = runConfigure("", timedScript(events));
        EXPECT_EQ(run.settingsAfter, "[Screen Saver.Velquin Zar4 Olv]\r\n" + c.stored) << run.output;
    }
}

TEST(ConfigureDialog, OpensWithTheDefaultsWhenTheFileHasNoSectionOfTheSaver) {
    ProcessRun run = runConfigure(kBefore + kAfter, "1000 key Escape\n");
    int init = findEnter(run.trace, "SCREENSAVERCONFIGUREDIALOG", WM_INITDIALOG);
    ASSERT_GE(init, 0) << run.output;
    ProcedureCall call = procedureCall(run.trace, size_t(init));
    std::vector<std::string> fields;
    for (const auto& set : callsNamed(call.calls, "SetDlgItemInt")) fields.push_back(argumentsAfterTheFirst(set));
    // Field, value, signed.
    EXPECT_EQ(fields, (std::vector<std::string>{"101,100,0", "102,0,1", "103,0,1", "104,2,1", "105,3,1", "112,5,1"}));
    auto check = callsNamed(call.calls, "SendDlgItemMessage");
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(argumentsAfterTheFirst(check[0]), "108," + std::to_string(BM_SETCHECK) + ",0,0") << "the box cleared";
    auto button = callsNamed(call.calls, "GetDlgItem")[0];
    auto enable = callsNamed(call.calls, "EnableWindow");
    ASSERT_EQ(enable.size(), 1u);
    EXPECT_EQ(enable[0].args, "[" + button.result + ",0]") << "the set-password button disabled";
    EXPECT_EQ(call.result, "1");
}

TEST(ConfigureDialog, TheSetPasswordButtonFollowsTheCheckBox) {
    const struct {
        const std::string& settings;
        const char* script;
        std::vector<std::string> states;  // EnableWindow of the button: on opening, then after each click
    } cases[] = {
        {kHandEdited, "1000 keys Alt+K\n1100 keys Alt+K\n1200 key Escape\n", {"0", "1", "0"}},
        {kProtected, "1000 keys Alt+K\n1100 keys Alt+K\n1200 key Escape\n", {"1", "0", "1"}},
    };
    for (const auto& c : cases) {
        ProcessRun run = runConfigure(c.settings, c.script);
        std::vector<std::string> states;
        for (const auto& call : callsNamed(run.trace, "EnableWindow")) states.push_back(listItems(call.args)[1]);
        EXPECT_EQ(states, c.states);
    }
}

// Shift+Tab from the interval field wraps round to the set-password button.
TEST(ConfigureDialog, AfterTheChangePasswordDialogTheFocusIsOnOk) {
    const struct {
        const char* what;
        std::string settings;
        const char* closing;
    } cases[] = {
        {"a password stored, Escape", kProtected, "1300 key Escape\n"},
        {"none stored, Enter on the default Cancel", "[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=1\r\n",
         "1300 key Enter\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Space presses the button with the focus: OK, which ends the dialog with 1.
        ProcessRun run = runConfigure(c.settings, std::string("1000 keys Shift+Tab\n1100 key Enter\n") + c.closing +
                                                      "1400 key Space\n");
        EXPECT_EQ(dialogsEnded(run.trace), (std::vector<std::string>{"2000:0", "2003:1"})) << run.output;
        EXPECT_NE(run.settingsAfter.find("usedLines=5"), std::string::npos) << run.settingsAfter;
    }
}

struct HelpCase {
    const char* what;
    const char* script;
    std::vector<std::string> dialogs;  // template:end code, as they ended
};

// Each script ends the configuration dialog with Escape; its own DialogBox
// is the last.
const HelpCase helpCases[] = {
    {"F1 in the interval field opens the About box",
     "1000 key F1\n1100 key Enter\n1200 key Escape\n",
     {"150:1", "2003:0"}},
    {"... and on the check box",
     "1000 keys Alt+K\n1100 key F1\n1200 key Enter\n1300 key Escape\n",
     {"150:1", "2003:0"}},
    {"Shift+F1 counts as F1", "1000 keys Shift+F1\n1100 key Enter\n1200 key Escape\n", {"150:1", "2003:0"}},
    {"Alt+F1 does not", "1000 keys Alt+F1\n1200 key Escape\n", {"2003:0"}},
    {"the Info button opens it, Escape closes it",
     "1000 keys Alt+I\n1100 key Escape\n1200 key Escape\n",
     {"150:1", "2003:0"}},
    {"its OK button closes it", "1000 keys Alt+I\n1100 keys Alt+O\n1200 key Escape\n", {"150:1", "2003:0"}},
    {"F1 in the About box has no visible effect",
     "1000 keys Alt+I\n1100 key F1\n1200 key Enter\n1300 key Escape\n",
     {"150:1", "2003:0"}},
    {"F1 in the system menu is not help",
     "1000 keys Alt+Space\n1100 key F1\n1200 key Escape\n1300 key Escape\n",
     {"2003:0"}},
    {"the About box opens again and again",
     "1000 key F1\n1100 key Enter\n1200 keys Alt+I\n1300 key Enter\n1400 key Escape\n",
     {"150:1", "150:1", "2003:0"}},
};

TEST(ConfigureDialog, F1AndTheInfoButtonShowTheAboutBox) {
    for (const auto& c : helpCases) {
        SCOPED_TRACE(c.what);
        ProcessRun run = runConfigure(kHandEdited, c.script);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(dialogsEnded(run.trace), c.dialogs);
        // Owned by the configuration dialog.
        int init = findEnter(run.trace, "SCREENSAVERCONFIGUREDIALOG", WM_INITDIALOG);
        ASSERT_GE(init, 0);
        std::string dialog = listItems(run.trace[size_t(init)].args)[0];
        for (const auto& about : callsNamed(run.trace, "DialogBoxParam")) EXPECT_EQ(listItems(about.args)[2], dialog);
    }
}

}  // namespace
}  // namespace saver::testing
