// The wake-up policy, as a table of input scripts run through the real
// headless executable on a 640 x 480 screen. The pointer starts at the
// centre, and the saver window hears one movement there when it appears,
// which takes the baseline (320, 240).
#include <gtest/gtest.h>

#include "saver/SaverTestSupport.h"

namespace saver::testing {
namespace {

const char* kProtected = "[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=1\r\n";
constexpr int kStillRunning = 124;  // --run-for ended the run

struct WakeUpCase {
    const char* what;
    const char* script;
    bool protectedSaver;
    int exitStatus;
    int checks;  // wake-up checks made: prompts asked for, or closes posted
};

const WakeUpCase wakeUpCases[] = {
    {"no input", "", false, kStillRunning, 0},
    {"3 right stays", "1000 move 323 240\n", false, kStillRunning, 0},
    {"2 right and 1 up stays", "1000 move 322 239\n", false, kStillRunning, 0},
    {"2 right and 2 down ends", "1000 move 322 242\n", false, 0, 1},
    {"4 left ends", "1000 move 316 240\n", false, 0, 1},
    {"creeping 3 pixels stays", "1000 move 321 240\n1100 move 322 240\n1200 move 323 240\n", false, kStillRunning, 0},
    {"creeping adds up: the fourth pixel ends",
     "1000 move 321 240\n1100 move 322 240\n1200 move 323 240\n1300 move 324 240\n", false, 0, 1},
    {"any key ends", "1000 key A\n", false, 0, 1},
    {"an Alt combination ends", "1000 keys Alt+X\n", false, 0, 1},
    {"a key release does not end", "1000 key A up\n", false, kStillRunning, 0},
    {"a button release does not end", "1000 up left\n", false, kStillRunning, 0},
    {"the left button ends", "1000 down left\n", false, 0, 1},
    {"the right button ends", "1000 down right\n", false, 0, 1},
    {"the middle button ends", "1000 down middle\n", false, 0, 1},
    {"input after the close is swallowed", "1000 key A\n1000 key B\n1000 down left\n", false, 0, 1},
    // Escape cancels each prompt; only then does its DialogBox return.
    {"protected: a cancelled check goes on", "1000 key A\n1100 key Escape\n", true, kStillRunning, 1},
    {"protected: each key checks again", "1000 key A\n1100 key Escape\n1500 key B\n1600 key Escape\n", true,
     kStillRunning, 2},
    {"protected: after a movement's check the next movement only takes a new baseline",
     "1000 move 330 240\n1100 key Escape\n1200 move 400 240\n1300 move 402 240\n", true, kStillRunning, 1},
    {"protected: ... and one more than 3 from it checks again",
     "1000 move 330 240\n1100 key Escape\n1200 move 400 240\n1300 move 404 240\n1400 key Escape\n", true, kStillRunning,
     2},
    {"protected: after a key's check the baseline stays",
     "1000 key A\n1100 key Escape\n1200 move 324 240\n1300 key Escape\n", true, kStillRunning, 2},
    {"protected: the second click of a double click does not check",
     "1000 down left\n1010 up left\n1050 down left\n1060 up left\n1100 key Escape\n", true, kStillRunning, 1},
};

ProcessRun runScript(const char* script, bool protectedSaver) {
    ProcessOptions options;
    options.commandWords = {"/s"};
    options.inputScript = script;
    options.settingsFile = protectedSaver ? kProtected : "";
    options.platformOptions = {"--screen=640x480", "--run-for=3000"};
    return runSaverProcess(options);
}

int checksMade(const ProcessRun& run, bool protectedSaver) {
    if (protectedSaver) return countCalls(run.trace, "DialogBox");
    int closes = 0;
    for (const auto& post : callsNamed(run.trace, "PostMessage"))
        if (listItems(post.args)[1] == std::to_string(WM_CLOSE)) ++closes;
    return closes;
}

TEST(WakeUp, EndsOnAKeyAButtonOrAMovementOfMoreThanThreePixels) {
    for (const auto& c : wakeUpCases) {
        SCOPED_TRACE(c.what);
        ProcessRun run = runScript(c.script, c.protectedSaver);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.output;
        EXPECT_EQ(checksMade(run, c.protectedSaver), c.checks);
        if (c.protectedSaver) {
            for (const auto& dialog : callsNamed(run.trace, "DialogBox")) {
                EXPECT_EQ(dialog.result, "0");
                EXPECT_EQ(listItems(dialog.args)[1], "2001");
            }
            EXPECT_EQ(countCalls(run.trace, "SetFocus"), c.checks);
            EXPECT_EQ(countCalls(run.trace, "FreeProcInstance"), c.checks);  // the run stops before the shut-down
        }
    }
}

struct NudgeCase {
    const char* what;
    const char* script;
    std::vector<std::string> expectedMoves;
};

// Protected, so the movement to the corner does not end the run first; its
// prompt is cancelled before the button is pressed.
const NudgeCase nudgeCases[] = {
    {"inside the screen: one right and one up", "1000 down left\n1100 key Escape\n", {"[321,241]", "[321,239]"}},
    {"in the corner neither coordinate moved: one left and one up",
     "1000 move 639 479\n1050 key Escape\n1100 down left\n1200 key Escape\n",
     {"[640,480]", "[638,478]"}},
    {"on the right edge only x stayed: one right and one up",
     "1000 move 639 200\n1050 key Escape\n1100 down right\n1200 key Escape\n",
     {"[640,201]", "[640,199]"}},
};

TEST(WakeUp, AButtonPressNudgesThePointerBeforeTheCheck) {
    for (const auto& c : nudgeCases) {
        SCOPED_TRACE(c.what);
        ProcessRun run = runScript(c.script, true);
        std::vector<std::string> moves;
        for (const auto& call : callsNamed(run.trace, "SetCursorPos")) moves.push_back(call.args);
        EXPECT_EQ(moves, c.expectedMoves);
        // The check that the press starts comes after both moves.
        int nudge = findCall(run.trace, "SetCursorPos");
        ASSERT_GE(nudge, 0) << "exit status " << run.exitStatus << ": " << run.output;
        int check = findCall(run.trace, "DialogBox", nudge);
        ASSERT_GE(check, 0);
        EXPECT_EQ(findCall(run.trace, "SetCursorPos", check), -1);
    }
}

}  // namespace
}  // namespace saver::testing
