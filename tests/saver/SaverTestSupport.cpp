/*
 * Runs the saver either as a separate headless process or as a task inside the test's own process,
 * and answers questions about the call trace that a run leaves. The trace is a flat list of enter,
 * call and leave records, so nesting is worked out by counting enters against leaves, forwards or
 * backwards. A process run brings its trace back from a file, a task parses the lines its platform
 * keeps in memory. The searches give -1 when nothing matches, which a caller must check before
 * using the result as an index.
 */
#include "saver/SaverTestSupport.h"

#include <fstream>

#include "gdi/Surface.h"
#include "host/ProgramData.h"
#include "resources/Module.h"
#include "support/ExecutableRun.h"

namespace saver::testing {

int findLastCall(const std::vector<TraceRecord>& trace, const std::string& name) {
    // The test comes before the decrement, so the unsigned index neither wraps at 0 nor starts on
    // an empty trace.
    for (size_t i = trace.size(); i-- > 0;)
        if (trace[i].kind == "call" && trace[i].name == name) return int(i);
    return -1;
}

std::vector<TraceRecord> callsNamed(const std::vector<TraceRecord>& trace, const std::string& name) {
    std::vector<TraceRecord> calls;
    for (const auto& record : trace)
        if (record.kind == "call" && record.name == name) calls.push_back(record);
    return calls;
}

int countCalls(const std::vector<TraceRecord>& trace, const std::string& name) {
    return int(callsNamed(trace, name).size());
}

int findCall(const std::vector<TraceRecord>& trace, const std::string& name, size_t from) {
    for (size_t i = from; i < trace.size(); ++i)
        if (trace[i].kind == "call" && trace[i].name == name) return int(i);
    return -1;
}

// Depth counts the procedures entered since enterIndex, and only calls at depth 0 are kept. For
// enter A, call X, enter B, call Y, leave B, leave A, starting at A, the calls are just X and the
// result is that of A. If the trace stops before A leaves, the result stays empty.
ProcedureCall procedureCall(const std::vector<TraceRecord>& trace, size_t enterIndex) {
    ProcedureCall call;
    int depth = 0;
    for (size_t i = enterIndex + 1; i < trace.size(); ++i) {
        const auto& record = trace[i];
        if (record.kind == "enter") {
            ++depth;
        } else if (record.kind == "leave") {
            if (depth == 0) {
                call.result = record.result;
                break;
            }
            --depth;
        } else if (record.kind == "call" && depth == 0) {
            call.calls.push_back(record);
        }
    }
    return call;
}

int findEnter(const std::vector<TraceRecord>& trace, const std::string& procedure, UINT message, size_t from) {
    for (size_t i = from; i < trace.size(); ++i) {
        if (trace[i].kind != "enter" || trace[i].name != procedure) continue;
        const auto& items = trace[i].arguments;
        // The message is compared as decimal text, so the trace must write it as a number. Records
        // with fewer than two arguments are passed over.
        if (items.size() > 1 && items[1] == std::to_string(message)) return int(i);
    }
    return -1;
}

// Walks backwards, so a leave opens a nested procedure and its enter closes it. An enter at depth
// 0 is the start of the procedure itself and ends the search, which may then give fewer than count
// calls.
std::vector<TraceRecord> callsBefore(const std::vector<TraceRecord>& trace, size_t index, size_t count) {
    std::vector<TraceRecord> calls;
    int depth = 0;
    for (size_t i = index; i-- > 0 && calls.size() < count;) {
        const auto& record = trace[i];
        if (record.kind == "leave") {
            ++depth;
        } else if (record.kind == "enter") {
            if (depth == 0) break;
            --depth;
        } else if (record.kind == "call" && depth == 0) {
            calls.insert(calls.begin(), record);
        }
    }
    return calls;
}

std::vector<std::string> namesOf(const std::vector<TraceRecord>& calls) {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.name);
    return names;
}

std::string timedScript(const std::vector<std::string>& events, int start, int step) {
    std::string script;
    // With start 1000 and step 100 the third event is stamped 1200.
    for (size_t i = 0; i < events.size(); ++i) script += std::to_string(start + int(i) * step) + " " + events[i] + "\n";
    return script;
}

std::vector<std::string> dialogsEnded(const std::vector<TraceRecord>& trace) {
    std::vector<std::string> ended;
    for (const auto& record : trace) {
        if (record.kind != "call" || (record.name != "DialogBox" && record.name != "DialogBoxParam")) continue;
        ended.push_back(record.arguments[1] + ":" + record.result);
    }
    return ended;
}

std::vector<std::string> resultsFor(const std::vector<TraceRecord>& trace, const std::string& procedure, UINT message) {
    std::vector<std::string> results;
    // Resumes one record after the last match, so a nested call of the same procedure with the
    // same message gets an entry too.
    for (int at = findEnter(trace, procedure, message); at >= 0; at = findEnter(trace, procedure, message, at + 1))
        results.push_back(procedureCall(trace, size_t(at)).result);
    return results;
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    // Binary mode writes line ends exactly as the text has them, which matters for settings given
    // with \r\n.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

ProcessRun runSaverProcess(const ProcessOptions& options) {
    velquin::testing::TemporaryFolder folder;
    auto settingsDir = folder.path() / "settings";
    auto lockDir = options.lockDir.empty() ? folder.path() / "runtime" : options.lockDir;
    std::filesystem::create_directories(settingsDir);
    std::filesystem::create_directories(lockDir);
    if (!options.settingsFile.empty()) writeFile(settingsDir / "control.ini", options.settingsFile);

    std::vector<std::string> words = {"--headless", "--trace=" + (folder.path() / "trace.jsonl").string(),
                                      "--settings-dir=" + settingsDir.string()};
    if (options.inputScript) {
        writeFile(folder.path() / "input.txt", *options.inputScript);
        words.push_back("--input=" + (folder.path() / "input.txt").string());
    }
    words.insert(words.end(), options.platformOptions.begin(), options.platformOptions.end());
    // Separates the platform's options from the words meant for the saver.
    words.push_back("--");
    words.insert(words.end(), options.commandWords.begin(), options.commandWords.end());

    velquin::testing::ExecutableEnvironment environment;
    environment.runtimeDir = lockDir;
    auto finished = velquin::testing::runExecutable(words, environment);
    ProcessRun run;
    run.exitStatus = finished.exitStatus;
    run.output = finished.out + finished.err;
    run.trace = readTrace(folder.path() / "trace.jsonl");
    run.settingsAfter = readWholeFile(settingsDir / "control.ini");
    return run;
}

namespace {

// The platform takes a plain function as entry, which cannot carry a captured body, so the body is
// reached through this pointer. It is set only while SaverTask::run is active, and there is one
// for the whole process, so runs must not overlap.
SaverTask::Body* runningBody = nullptr;

WORD PASCAL BodyEntry(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, short) {
    return (*runningBody)(instance, previousInstance, commandLine);
}

}  // namespace

SaverTask::SaverTask(velquin::Size screen, velquin::PlatformConfig config) : test_(screen, std::move(config)) {
    // The reset happens here and not after a run, so tests can still read the saver's records once
    // the task has ended.
    ResetProgramData();
    test_.platform().trace().keepInMemory(true);
}

int SaverTask::run(Body body, const std::string& commandLine) {
    runningBody = &body;
    int status;
    try {
        status = platform().runTask(&BodyEntry, ProgramModule(), commandLine);
    } catch (const velquin::RunStopped& stopped) {
        status = stopped.exitStatus;
    }
    runningBody = nullptr;
    return status;
}

std::vector<TraceRecord> SaverTask::trace() const {
    return parseTrace(const_cast<SaverTask*>(this)->platform().trace().lines());
}

void SaverTask::clearTrace() { platform().trace().clearLines(); }

}  // namespace saver::testing
