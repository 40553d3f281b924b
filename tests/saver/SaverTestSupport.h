// What the saver's tests share: the real executable run as a process, the
// call trace read back, and the saver's own procedures run inside a task of
// a fresh in-process platform.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/CallTrace.h"
#include "support/ExecutableRun.h"
#include "support/PixelCheck.h"
#include "support/TestPlatform.h"
#include "windows.h"

namespace saver::testing {

// The trace read back by the one reader of the tests.
using velquin::testing::listItems;
using velquin::testing::parseTrace;
using velquin::testing::parseTraceLine;
using velquin::testing::readTrace;
using velquin::testing::TraceRecord;

// The calls named, in their order.
std::vector<TraceRecord> callsNamed(const std::vector<TraceRecord>& trace, const std::string& name);
int countCalls(const std::vector<TraceRecord>& trace, const std::string& name);
// The index of the first call of that name at or after from, or -1.
int findCall(const std::vector<TraceRecord>& trace, const std::string& name, size_t from = 0);
int findLastCall(const std::vector<TraceRecord>& trace, const std::string& name);

// The records of one call of a program's procedure: enterIndex is its
// "enter" record; the calls it made itself (not those made by procedures
// that the platform called meanwhile), and what it returned.
struct ProcedureCall {
    std::vector<TraceRecord> calls;
    std::string result;
};
ProcedureCall procedureCall(const std::vector<TraceRecord>& trace, size_t enterIndex);
// The index of the first "enter" of the procedure whose message (second
// argument) is message, or -1.
int findEnter(const std::vector<TraceRecord>& trace, const std::string& procedure, UINT message, size_t from = 0);
// The count calls made before the record at index by the same procedure
// (skipping what procedures called meanwhile made), nearest last.
std::vector<TraceRecord> callsBefore(const std::vector<TraceRecord>& trace, size_t index, size_t count);
std::vector<std::string> namesOf(const std::vector<TraceRecord>& calls);

// An input script of one event every step milliseconds from start
// ("key Tab", "type Geheim", ...).
std::string timedScript(const std::vector<std::string>& events, int start = 1000, int step = 100);

// The modal dialogs the program ran, as "template:end code", in the order
// they ended (a dialog opened from another ends first).
std::vector<std::string> dialogsEnded(const std::vector<TraceRecord>& trace);
// What the procedure returned for each message of that number, in order.
std::vector<std::string> resultsFor(const std::vector<TraceRecord>& trace, const std::string& procedure, UINT message);

// A run of the headless executable.
struct ProcessRun {
    int exitStatus = -1;
    std::string output;  // standard output and standard error together
    std::vector<TraceRecord> trace;
    std::string settingsAfter;  // control.ini when the run ended; empty when there is none
};

struct ProcessOptions {
    std::vector<std::string> platformOptions;  // "--fault=SetTimer", ...
    std::optional<std::string> inputScript;    // the text of --input
    std::string settingsFile;                  // the text of control.ini; empty: no file
    std::vector<std::string> commandWords;     // after "--"
    std::filesystem::path lockDir;             // XDG_RUNTIME_DIR for the run; empty: a fresh one
};

// Runs the executable headless with --trace and --settings-dir in a fresh
// temporary folder, and waits for it.
ProcessRun runSaverProcess(const ProcessOptions& options);

// The in-process task: runs body as the program's entry on a fresh
// platform, with the program-wide records put back to their start values
// and the trace kept in memory.
class SaverTask {
public:
    using Body = std::function<WORD(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine)>;

    explicit SaverTask(velquin::Size screen = {640, 480}, velquin::PlatformConfig config = {});

    velquin::Platform& platform() { return test_.platform(); }
    velquin::HeadlessDisplay& display() { return test_.display(); }
    velquin::testing::TestPlatform& testPlatform() { return test_; }

    int run(Body body, const std::string& commandLine = "/s");
    std::vector<TraceRecord> trace() const;
    void clearTrace();

private:
    velquin::testing::TestPlatform test_;
};

// The settings file of a test platform, as text.
using velquin::testing::readWholeFile;
void writeFile(const std::filesystem::path& file, const std::string& text);

using velquin::testing::firstWrongPixel;

}  // namespace saver::testing
