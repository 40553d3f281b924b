// The change-password dialog, opened from the configuration dialog of the
// real headless executable: key sequences, then the stored password in
// control.ini, the dialogs' end codes and the message boxes shown.
#include <gtest/gtest.h>

#include <optional>

#include "saver/SaverTestSupport.h"

namespace saver::testing {
namespace {

// Protection on, another saver's section before, no password stored.
const std::string kSection =
    "[Screen Saver.Marquee]\r\nSpeed=7\r\n\r\n[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=1\r\n";
std::string withPassword(const std::string& stored) {
    return kSection + "\r\n[ScreenSaver]\r\nPassword=" + stored + "\r\n";
}
// "Geheim", "Neu" and "abcdefghijklmnopqrst" in their stored forms.
const char* kGeheim = "Ckc+n'";
const char* kNeu = "tU2";
const char* kTwenty = ".>FhxV.si\\75ZkcJ)/Ah";

// Shift+Tab from the interval field wraps round to the set-password button.
const std::vector<std::string> kOpen = {"keys Shift+Tab", "key Enter"};

// A configure run that opens the change-password dialog, then presses these keys.
ProcessRun runWithKeys(const std::string& settings, const std::vector<std::string>& keys) {
    std::vector<std::string> events = kOpen;
    events.insert(events.end(), keys.begin(), keys.end());
    ProcessOptions options;
    options.commandWords = {"/c"};
    options.inputScript = timedScript(events);
    options.settingsFile = settings;
    options.platformOptions = {"--run-for=5000"};
    return runSaverProcess(options);
}

struct FlowCase {
    const char* what;
    std::optional<std::string> stored;
    std::vector<std::string> keys;      // in the change-password dialog, and after it
    std::optional<std::string> result;  // the stored password at the end; none: the file unchanged
    std::vector<std::string> boxes;     // message boxes shown, in order
};

const FlowCase flowCases[] = {
    {"the first password; the confirmation in other letter case is accepted",
     std::nullopt,
     {"type Geheim", "key Tab", "type gEHEIM", "key Enter", "key Escape"},
     kGeheim,
     {}},
    {"a change, kept when the configuration dialog is then cancelled",
     kGeheim,
     {"type geheim", "key Tab", "type Neu", "key Tab", "type NEU", "key Enter", "key Escape"},
     kNeu,
     {}},
    {"the right old password and nothing new removes the password",
     kGeheim,
     {"type Geheim", "key Enter", "key Escape"},
     "",
     {}},
    {"a wrong old password: the box, emptied fields, the dialog stays",
     kGeheim,
     {"type Falsch", "key Tab", "type Neu", "key Tab", "type Neu", "key Enter", "key Enter", "key Escape",
      "key Escape"},
     std::nullopt,
     {"wrong old"}},
    {"... and a second try with the right one goes through",
     kGeheim,
     {"type Falsch", "key Enter", "key Enter", "type Geheim", "key Tab", "type Neu", "key Tab", "type Neu", "key Enter",
      "key Escape"},
     kNeu,
     {"wrong old"}},
    {"a mismatch: the box, the dialog stays",
     std::nullopt,
     {"type Neu", "key Tab", "type Alt", "key Enter", "key Enter", "key Escape", "key Escape"},
     std::nullopt,
     {"mismatch"}},
    {"Cancel after both failures writes nothing",
     kGeheim,
     {"type Falsch", "key Enter", "key Enter", "type Geheim", "key Tab", "type Neu", "key Tab", "type Alt", "key Enter",
      "key Enter", "keys Alt+A", "key Escape"},
     std::nullopt,
     {"wrong old", "mismatch"}},
    {"the 21st character is refused",
     std::nullopt,
     {"type abcdefghijklmnopqrstu", "key Tab", "type abcdefghijklmnopqrstuvw", "key Enter", "key Escape"},
     kTwenty,
     {}},
    {"first-password mode: Enter with nothing typed is Cancel",
     std::nullopt,
     {"key Enter", "key Escape"},
     std::nullopt,
     {}},
    {"... a character typed makes OK the default, deleting it Cancel again",
     std::nullopt,
     {"type x", "key Backspace", "key Enter", "key Escape"},
     std::nullopt,
     {}},
};

std::string boxNamed(const TraceRecord& box) {
    auto args = listItems(box.args);
    if (args[1].find("Das alte Kennwort stimmt nicht.") != std::string::npos) return "wrong old";
    if (args[1].find("Kontrolleingabe stimmen nicht") != std::string::npos) return "mismatch";
    return args[1];
}

TEST(ChangePassword, StoresWhatTheKeysSay) {
    for (const auto& c : flowCases) {
        SCOPED_TRACE(c.what);
        std::string before = c.stored ? withPassword(*c.stored) : kSection;
        ProcessRun run = runWithKeys(before, c.keys);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.settingsAfter, c.result ? withPassword(*c.result) : before);
        std::vector<std::string> boxes;
        for (const auto& box : callsNamed(run.trace, "MessageBox")) {
            boxes.push_back(boxNamed(box));
            EXPECT_NE(listItems(box.args)[2].find("ndere Kennwort..."), std::string::npos) << box.args;
            EXPECT_EQ(listItems(box.args)[3], std::to_string(MB_OK | MB_ICONHAND));
        }
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(dialogsEnded(run.trace).back(), "2003:0");
    }
}

// Our platform has no help files: every request fails, so F1 shows the
// empty box titled with the saver's name, and HELP_QUIT is never sent.
TEST(ChangePassword, F1AsksForHelpAndShowsTheEmptyBoxWhenThereIsNone) {
    const struct {
        const char* what;
        std::vector<std::string> keys;
        int requests;
    } cases[] = {
        {"F1, then Cancel", {"key F1", "key Enter", "key Escape", "key Escape"}, 1},
        {"F1 inside the box is not help", {"key F1", "key F1", "key Enter", "key Escape", "key Escape"}, 1},
        {"F1 twice, then OK",
         {"key F1", "key Enter", "key F1", "key Enter", "type Neu", "key Tab", "type Neu", "key Enter", "key Escape"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessRun run = runWithKeys(kSection, c.keys);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        int init = findEnter(run.trace, "DLGCHANGEPASSWORD", WM_INITDIALOG);
        ASSERT_GE(init, 0);
        std::string dialog = listItems(run.trace[size_t(init)].args)[0];
        auto requests = callsNamed(run.trace, "WinHelp");
        ASSERT_EQ(requests.size(), size_t(c.requests));
        for (const auto& request : requests) {
            EXPECT_EQ(request.args, "[" + dialog + ",\"\"," + std::to_string(HELP_CONTEXT) + ",9000]");
            EXPECT_EQ(request.result, "0");
        }
        auto boxes = callsNamed(run.trace, "MessageBox");
        ASSERT_EQ(boxes.size(), size_t(c.requests));
        for (const auto& box : boxes)
            EXPECT_EQ(box.args, "[" + dialog + ",\"\",\"VELQUIN: ZARN 4 OLVET\"," + std::to_string(MB_OK) + "]");
    }
}

}  // namespace
}  // namespace saver::testing
