// A password set in the change-password dialog opens the protected saver,
// through the real headless executable and one settings folder for both
// runs: also a password whose stored form is a pair of quotes around
// something ("hy4" is stored as '|'). Neither run's trace holds the typed
// text or the stored form, and its outputs are for their owner alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "base/TraceJson.h"
#include "saver/SaverTestSupport.h"
#include "support/ExecutableRun.h"

namespace saver::testing {
namespace {

namespace fs = std::filesystem;

struct TwoRuns {
    int setStatus = -1;
    int wakeStatus = -1;
    std::string settings;                 // control.ini after the first run
    std::vector<std::string> traceLines;  // both runs'
    std::vector<unsigned> outputModes;    // trace files and the screenshot
    std::string output;
};

TwoRuns setThenWake(const std::string& password) {
    velquin::testing::TemporaryFolder folder;
    fs::path settings = folder.path() / "settings";
    fs::create_directories(settings);
    writeFile(settings / "control.ini", "[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=1\r\n");
    // Shift+Tab from the interval field wraps round to the set-password button.
    writeFile(folder.path() / "set.txt", timedScript({"keys Shift+Tab", "key Enter", "type " + password, "key Tab",
                                                      "type " + password, "key Enter", "key Enter"}));
    writeFile(folder.path() / "wake.txt", timedScript({"key A", "type " + password, "key Enter"}));

    TwoRuns runs;
    auto run = [&](const char* name, const char* mode, std::vector<std::string> extra) {
        fs::path trace = folder.path() / (std::string(name) + ".jsonl");
        std::vector<std::string> words = {"--headless", "--trace=" + trace.string(),
                                          "--settings-dir=" + settings.string(),
                                          "--input=" + (folder.path() / (std::string(name) + ".txt")).string(),
                                          "--run-for=5000"};
        words.insert(words.end(), extra.begin(), extra.end());
        words.insert(words.end(), {"--", mode});
        auto finished = velquin::testing::runExecutable(words);
        std::istringstream lines(readWholeFile(trace));
        for (std::string line; std::getline(lines, line);) runs.traceLines.push_back(line);
        struct stat status {};
        ::stat(trace.c_str(), &status);
        runs.outputModes.push_back(status.st_mode & 0777);
        runs.output += finished.err;
        return finished.exitStatus;
    };
    runs.setStatus = run("set", "/c", {});
    runs.settings = readWholeFile(settings / "control.ini");
    fs::path shot = folder.path() / "end.png";
    runs.wakeStatus = run("wake", "/s", {"--screenshot=" + shot.string()});
    struct stat status {};
    ::stat(shot.c_str(), &status);
    runs.outputModes.push_back(status.st_mode & 0777);
    return runs;
}

std::string lowerCased(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(PasswordRoundTrip, APasswordSetInTheDialogOpensTheSaverAndLeavesNoTraceOfItself) {
    const struct {
        const char* typed;
        const char* line;  // the line in control.ini
        const char* stored;
    } cases[] = {
        {"hy4", "Password=\"'|'\"", "'|'"},
        {"llo", "Password=\"\"n\"\"", "\"n\""},
        {"Geheim", "Password=Ckc+n'", "Ckc+n'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TwoRuns runs = setThenWake(c.typed);
        EXPECT_EQ(runs.setStatus, 0) << runs.output;
        EXPECT_NE(runs.settings.find(std::string("\r\n[ScreenSaver]\r\n") + c.line + "\r\n"), std::string::npos)
            << runs.settings;
        EXPECT_EQ(runs.wakeStatus, 0) << "the right password did not end the saver: " << runs.output;

        ASSERT_FALSE(runs.traceLines.empty());
        std::string storedInJson = velquin::json::quote(c.stored);
        storedInJson = storedInJson.substr(1, storedInJson.size() - 2);
        for (const auto& line : runs.traceLines) {
            EXPECT_EQ(lowerCased(line).find(lowerCased(c.typed)), std::string::npos) << line;
            EXPECT_EQ(line.find(storedInJson), std::string::npos) << line;
        }
        EXPECT_EQ(runs.outputModes, (std::vector<unsigned>{0600, 0600, 0600}));
    }
}

}  // namespace
}  // namespace saver::testing
