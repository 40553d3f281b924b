// The password prompt at wake-up and the wrong-password notice, through the
// real headless executable: scripted keys, then the dialogs' end codes, the
// exit status and the calls in the trace. Each run wakes the saver with a
// key at 1000 ms, which opens the prompt with the focus in its field.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <sstream>

#include "saver/SaverTestSupport.h"

namespace saver::testing {
namespace {

// Exit status 0 in these tests means the right entry ended the saver; this one means it was still
// running at 3000 ms, after a wrong entry or a cancelled prompt.
constexpr int kStillRunning = 124;  // --run-for ended the run

// "Geheim" and "abcdefghijklmnopqrst" in their stored forms.
const char* kGeheim = "Ckc+n'";
const char* kTwenty = ".>FhxV.si\\75ZkcJ)/Ah";

// nullopt leaves the whole [ScreenSaver] section out, while an empty text writes "Password=" with
// nothing behind it. Both have to count as no password, but the program meets two different files.
std::string protectedSettings(std::optional<std::string> password) {
    std::string text = "[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=1\r\n";
    if (password) text += "\r\n[ScreenSaver]\r\nPassword=" + *password + "\r\n";
    return text;
}

// The script has to be over well before 3000 ms, as the run is cut off there; the latest key in
// these tests comes at 1700.
ProcessRun runProtected(std::optional<std::string> password, const std::string& script,
                        const std::string& screen = "640x480") {
    ProcessOptions options;
    options.commandWords = {"/s"};
    options.inputScript = script;
    options.settingsFile = protectedSettings(password);
    options.platformOptions = {"--screen=" + screen, "--run-for=3000"};
    return runSaverProcess(options);
}

// One scripted run and what it has to leave behind. entries stays empty when the prompt is
// cancelled, since the field is read only on OK.
struct OutcomeCase {
    const char* what;
    std::optional<std::string> password;
    const char* script;
    int exitStatus;
    std::vector<std::string> dialogs;  // template:end code, as they ended
    std::vector<std::string> entries;  // the field's text at each OK, masked as the trace shows it
};

// The texts of a script's "type" lines.
std::vector<std::string> typedTexts(const std::string& script) {
    std::vector<std::string> texts;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        size_t at = line.find(" type ");
        // 6 is the length of " type ": "1100 type Falsch" gives "Falsch". Lines with "key" or
        // "keys" don't match and add nothing.
        if (at != std::string::npos) texts.push_back(line.substr(at + 6));
    }
    return texts;
}

std::string upperCased(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// In the trace 2001 is the prompt and 2002 the notice. The notice opens while the prompt is still
// there and ends first, so one wrong entry reads "2002:1", then "2001:0". In the case with Falsch,
// A opens the prompt, Enter at 1200 submits six characters, Enter at 1300 closes both dialogs, B
// opens a prompt whose empty field is submitted at 1600, and the last Enter closes the second
// pair; hence six stars and then an empty entry.
const OutcomeCase outcomeCases[] = {
    {"no password stored: an empty entry is right",
     std::nullopt,
     "1000 key A\n1100 key Enter\n",
     0,
     {"2001:1"},
     {"\"\""}},
    {"... and a typed one wrong",
     std::nullopt,
     "1000 key A\n1100 type x\n1200 key Enter\n1300 key Enter\n",
     kStillRunning,
     {"2002:1", "2001:0"},
     {"\"*\""}},
    {"an empty stored password is no password", "", "1000 key A\n1100 key Enter\n", 0, {"2001:1"}, {"\"\""}},
    {"the right password in other letter case",
     kGeheim,
     "1000 key A\n1100 type gEhEIM\n1200 key Enter\n",
     0,
     {"2001:1"},
     {"\"******\""}},
    {"umlauts in other letter case",
     "\xAB\xA3\xDAz",
     "1000 key A\n1100 type \u00C4\u00F6\u00DC\u00DF\n1200 key Enter\n",
     0,
     {"2001:1"},
     {"\"****\""}},
    {"the 21st character is refused",
     kTwenty,
     "1000 key A\n1100 type abcdefghijklmnopqrstu\n1200 key Enter\n",
     0,
     {"2001:1"},
     {"\"********************\""}},
    {"a stored value of more than 20 characters counts with its first 20",
     std::string(kTwenty) + "XYZ",
     "1000 key A\n1100 type abcdefghijklmnopqrst\n1200 key Enter\n",
     0,
     {"2001:1"},
     {"\"********************\""}},
    {"Escape cancels without the notice",
     kGeheim,
     "1000 key A\n1100 type Geheim\n1200 key Escape\n",
     kStillRunning,
     {"2001:0"},
     {}},
    {"... and so does the Cancel button", kGeheim, "1000 key A\n1100 keys Alt+A\n", kStillRunning, {"2001:0"}, {}},
    {"a wrong entry shows the notice, closing it closes the prompt, the next key opens a fresh one",
     kGeheim,
     "1000 key A\n1100 type Falsch\n1200 key Enter\n1300 key Enter\n1500 key B\n1600 key Enter\n1700 key Enter\n",
     kStillRunning,
     {"2002:1", "2001:0", "2002:1", "2001:0"},
     {"\"******\"", "\"\""}},
    {"Escape closes the notice as well",
     kGeheim,
     "1000 key A\n1100 key Enter\n1200 key Escape\n",
     kStillRunning,
     {"2002:1", "2001:0"},
     {"\"\""}},
    {"... and its OK button",
     kGeheim,
     "1000 key A\n1100 key Enter\n1200 keys Alt+O\n",
     kStillRunning,
     {"2002:1", "2001:0"},
     {"\"\""}},
};

TEST(PasswordPrompt, EndsAsTheEntryAndTheStoredPasswordSay) {
    for (const auto& c : outcomeCases) {
        SCOPED_TRACE(c.what);
        ProcessRun run = runProtected(c.password, c.script);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.output;
        EXPECT_EQ(dialogsEnded(run.trace), c.dialogs);
        std::vector<std::string> entries;
        for (const auto& read : callsNamed(run.trace, "GetDlgItemText")) entries.push_back(read.out);
        EXPECT_EQ(entries, c.entries);
        // What was typed never reaches the trace as a text, as typed or upper-cased.
        for (const std::string& typed : typedTexts(c.script))
            for (const TraceRecord& record : run.trace) {
                // The quotes around the typed text matter: a bare x would be found in names such
                // as DialogBox.
                EXPECT_EQ(record.raw.find('"' + typed + '"'), std::string::npos) << record.raw;
                EXPECT_EQ(record.raw.find('"' + upperCased(typed) + '"'), std::string::npos) << record.raw;
            }
    }
}

TEST(PasswordPrompt, StandsCentredOnEveryScreen) {
    const char* screens[] = {"640x480", "1024x768", "1366x768", "641x479", "201x151"};
    for (const char* screen : screens) {
        SCOPED_TRACE(screen);
        ProcessRun run = runProtected(kGeheim, "1000 key A\n1100 key Escape\n", screen);
        // stoi stops at the x, so "640x480" gives 640, and then 480 from the text behind it.
        int width = std::stoi(screen), height = std::stoi(strchr(screen, 'x') + 1);
        auto rect = callsNamed(run.trace, "GetWindowRect");
        ASSERT_EQ(rect.size(), 1u) << run.output;
        auto out = listItems(rect[0].out);
        int w = std::stoi(out[2]) - std::stoi(out[0]), h = std::stoi(out[3]) - std::stoi(out[1]);
        auto move = callsNamed(run.trace, "MoveWindow");
        ASSERT_EQ(move.size(), 1u);
        // Halves truncated toward zero, as 16-bit division does.
        auto moved = listItems(move[0].args);
        // Each half is taken on its own. A dialog 301 wide on a screen of 640 gives 320 - 150 =
        // 170, where half of the difference, 339 / 2, would give 169. Item 0 of the arguments is
        // the window.
        EXPECT_EQ(std::stoi(moved[1]), width / 2 + -w / 2);
        EXPECT_EQ(std::stoi(moved[2]), height / 2 + -h / 2);
        EXPECT_EQ(std::stoi(moved[3]), w);
        EXPECT_EQ(std::stoi(moved[4]), h);
        EXPECT_EQ(moved[5], "0") << "no repaint";
    }
}

TEST(PasswordPrompt, OpensAndShowsTheNoticeWithTheirCallsInOrder) {
    // The empty entry at 1100 is wrong for this stored password and brings up the notice, so one
    // run shows both dialogs opening.
    ProcessRun run = runProtected(kGeheim, "1000 key A\n1100 key Enter\n1200 key Enter\n");
    const struct {
        const char* procedure;
        std::vector<std::string> calls;
    } openings[] = {
        {"DLGGETPASSWORD",
         {"LoadIcon", "SendDlgItemMessage", "SetWindowText", "GetWindowRect", "GetSystemMetrics", "GetSystemMetrics",
          "MoveWindow", "GetDlgItem", "PostMessage", "ShowWindow", "GetSystemMenu", "EnableMenuItem"}},
        {"DLGINVALIDPASSWORD", {"LoadIcon", "SendDlgItemMessage", "ShowWindow", "SetWindowText"}},
    };
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.procedure);
        int init = findEnter(run.trace, opening.procedure, WM_INITDIALOG);
        ASSERT_GE(init, 0) << run.output;
        ProcedureCall call = procedureCall(run.trace, size_t(init));
        EXPECT_EQ(namesOf(call.calls), opening.calls);
        EXPECT_EQ(call.result, "1");
    }
    // The positions below are those in the prompt's list above: 0 LoadIcon, 2 SetWindowText, 8
    // PostMessage, 11 EnableMenuItem. A call added or removed there moves them.
    int init = findEnter(run.trace, "DLGGETPASSWORD", WM_INITDIALOG);
    auto calls = procedureCall(run.trace, size_t(init)).calls;
    EXPECT_EQ(listItems(calls[0].args)[1], "32515") << "the exclamation icon";
    EXPECT_EQ(listItems(calls[2].args)[1], "\"VELQUIN: ZARN 4 OLVET\"");
    // This limit makes the field refuse the 21st character in the outcome cases.
    EXPECT_EQ(listItems(calls[8].args)[1], std::to_string(EM_LIMITTEXT));
    EXPECT_EQ(listItems(calls[8].args)[2], "20");
    EXPECT_EQ(listItems(calls[11].args)[2], std::to_string(MF_DISABLED | MF_GRAYED));
}

// The time of the EndDialog calls of a dialog procedure, in order.
std::vector<long> endingTimes(const ProcessRun& run) {
    std::vector<long> times;
    for (const auto& call : callsNamed(run.trace, "EndDialog")) times.push_back(call.time);
    return times;
}

// With the notice open there are two endings at one time, because closing the notice ends the
// prompt too. {1300} says the combination at 1200 ended nothing and the dialog waited for Escape;
// {1200, 1200} says the combination itself closed both.
struct CommandCase {
    const char* keys;
    bool inNotice;              // else in the prompt
    std::vector<long> endings;  // EndDialog times; the combination comes at 1200, Escape at 1300
};

// The prompt refuses every command that would switch away or close it; the
// notice refuses the switches and lets Close end it.
const CommandCase commandCases[] = {
    {"Alt+F4", false, {1300}},           {"Alt+Tab", false, {1300}},         {"Alt+Escape", false, {1300}},
    {"Alt+Shift+Tab", false, {1300}},    {"Ctrl+Escape", false, {1300}},     {"Alt+F4", true, {1200, 1200}},
    {"Alt+Tab", true, {1300, 1300}},     {"Alt+Escape", true, {1300, 1300}}, {"Alt+Shift+Tab", true, {1300, 1300}},
    {"Ctrl+Escape", true, {1300, 1300}},
};

TEST(PasswordPrompt, RefusesTheSystemCommandsThatSwitchAway) {
    for (const auto& c : commandCases) {
        SCOPED_TRACE(std::string(c.keys) + (c.inNotice ? " in the notice" : " in the prompt"));
        std::string script = "1000 key A\n";
        // An empty entry is wrong here, so this Enter opens the notice before the combination
        // comes.
        script += c.inNotice ? "1100 key Enter\n" : "";
        script += "1200 keys " + std::string(c.keys) + "\n1300 key Escape\n";
        ProcessRun run = runProtected(kGeheim, script);
        EXPECT_EQ(run.exitStatus, kStillRunning) << run.output;
        EXPECT_EQ(endingTimes(run), c.endings);
        // 2 is the prompt and its notice. Where Alt+F4 has closed both, it also says that the
        // Escape at 1300 opened no further prompt.
        EXPECT_EQ(countCalls(run.trace, "DialogBox"), c.inNotice ? 2 : 1);
    }
}

TEST(PasswordPrompt, F1PostsTheHelpMessageThatNeitherDialogHandles) {
    const struct {
        const char* procedure;
        const char* script;
    } cases[] = {
        {"DLGGETPASSWORD", "1000 key A\n1200 key F1\n1300 key Escape\n"},
        {"DLGINVALIDPASSWORD", "1000 key A\n1100 key Enter\n1200 key F1\n1300 key Escape\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure);
        ProcessRun run = runProtected(kGeheim, c.script);
        auto registered = callsNamed(run.trace, "RegisterWindowMessage");
        ASSERT_EQ(registered.size(), 1u) << run.output;
        // Windows hands out registered message numbers at run time, so the number is taken from
        // the trace instead of a constant.
        UINT helpMessage = UINT(std::stoi(registered[0].result));
        // A single "0" says two things: the message reached the dialog procedure once, and the
        // procedure left it unhandled.
        EXPECT_EQ(resultsFor(run.trace, c.procedure, helpMessage), std::vector<std::string>{"0"});
        int help = findEnter(run.trace, c.procedure, helpMessage);
        ASSERT_GE(help, 0);
        EXPECT_EQ(run.trace[size_t(help)].time, 1200);
        // Posted by the hook to the dialog itself, not to its field.
        std::string dialog = listItems(run.trace[size_t(help)].args)[0];
        std::string posted = "[" + dialog + "," + std::to_string(helpMessage) + ",0,0]";
        // The prompt posts EM_LIMITTEXT while it opens, so the first PostMessage need not be the
        // one looked for; the loop goes on until the arguments match or the index turns negative.
        int post = findCall(run.trace, "PostMessage");
        while (post >= 0 && run.trace[size_t(post)].args != posted) post = findCall(run.trace, "PostMessage", post + 1);
        EXPECT_GE(post, 0) << "no " << posted;
        // The dialog is still there for Escape.
        EXPECT_EQ(endingTimes(run).front(), 1300);
    }
}

}  // namespace
}  // namespace saver::testing
