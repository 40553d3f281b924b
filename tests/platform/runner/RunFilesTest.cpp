// What a run reads and writes besides settings, through the real
// executable: outputs that fail or are not regular files, and input scripts
// and pictures that are bad, huge or not files at all.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ExecutableRun.h"
#include "support/FolderSnapshot.h"
#include "support/TestPlatform.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;

// One row of the table. The test calls make after creating the row's folder and adds the returned
// options to a fixed command line, so a row states just what sets it apart.
struct Case {
    const char* name;
    // Creating a device node takes privileges that a test run may lack; such a row is then
    // skipped. FIFOs need none, so their rows leave this false.
    bool needsDevices;
    // Makes the files of the case in the folder and returns the options that use them.
    std::function<std::vector<std::string>(const fs::path& folder)> make;
    // The rows expect 1 for an output that cannot be written, 2 for an input that is refused, 0
    // when the script's move ends the saver, and 124 when nothing ends the run before --run-for
    // does.
    int status;
    // The one line on standard error, after "zarn4olv: " and the folder's path; "" for none.
    std::string message;
};

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete before the executable starts. Binary mode keeps the bytes exactly as given.
void writeFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The file name matters, because the expected messages name /input.txt. The bytes come as a
// std::string so that they may hold a NUL: that row gives an explicit length of 12, which is 7 for
// "10 key " and 5 for the token, where a bare literal would stop at the NUL.
std::vector<std::string> withScript(const fs::path& folder, const std::string& bytes) {
    writeFile(folder / "input.txt", bytes);
    return {"--input=" + (folder / "input.txt").string()};
}

fs::path fullDevice(const fs::path& folder, const std::string& name) {
    // Major 1, minor 7 is Linux's /dev/full, where every write fails with ENOSPC. The check is an
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(testing::makeCharacterDevice(folder / name, 1, 7));
    return folder / name;
}

// Nobody opens the other end, so a plain blocking open for reading would hang. The run has to look
// at the file's type first to give the expected message.
fs::path fifo(const fs::path& folder, const std::string& name) {
    EXPECT_EQ(::mkfifo((folder / name).c_str(), 0600), 0);
    return folder / name;
}

TEST(RunFiles, BadOutputsEndTheRunWith1AndBadInputsStopItWith2LeavingEveryFileAsItWas) {
    // Long, yet within the line limit: "10 key " and the token make 60007 bytes, less than 65536,
    // so the key name is refused and not the line. The token's row captures it by reference, so it
    // is declared before the table.
    const std::string longToken(60000, 'K');
    const Case cases[] = {
        {"a trace on a full disk", true,
         [](const fs::path& d) { return std::vector<std::string>{"--trace=" + fullDevice(d, "full").string()}; }, 1,
         "--trace: cannot write /full: No space left on device; the trace ends here"},
        {"a screenshot on a full disk", true,
         [](const fs::path& d) { return std::vector<std::string>{"--screenshot=" + fullDevice(d, "full").string()}; },
         1, "--screenshot: cannot write /full: No space left on device"},
        {"a frame on a full disk", true,
         [](const fs::path& d) {
             fs::create_directory(d / "frames");
             // The device takes the name of the first frame, so the very first picture written
             // fails.
             fullDevice(d / "frames", "000001.png");
             return std::vector<std::string>{"--frames=" + (d / "frames").string()};
         },
         1, "--frames: cannot write /frames/000001.png: No space left on device; no further frames are written"},
        {"a trace into a device that takes it", true,
         [](const fs::path& d) {
             // Minor 3 is /dev/null, which accepts every write. The row shows that an output need
             // not be a regular file, so the run lasts its full time without a message.
             EXPECT_TRUE(testing::makeCharacterDevice(d / "null", 1, 3));
             return std::vector<std::string>{"--trace=" + (d / "null").string()};
         },
         124, ""},
        {"an input script that is a FIFO", false,
         [](const fs::path& d) { return std::vector<std::string>{"--input=" + fifo(d, "input").string()}; }, 2,
         "/input: cannot read the input script: a FIFO, not a regular file"},
        {"an input script that is an endless device", true,
         [](const fs::path& d) {
             // Minor 5 is /dev/zero, which yields zero bytes without end or line break; reading it
             // to the end would not finish.
             EXPECT_TRUE(testing::makeCharacterDevice(d / "zero", 1, 5));
             return std::vector<std::string>{"--input=" + (d / "zero").string()};
         },
         2, "/zero: cannot read the input script: a device, not a regular file"},
        {"a missing input script", false,
         [](const fs::path& d) { return std::vector<std::string>{"--input=" + (d / "absent").string()}; }, 2,
         "/absent: cannot read the input script: No such file or directory"},
        {"a desktop picture that is a FIFO", false,
         [](const fs::path& d) { return std::vector<std::string>{"--desktop=" + fifo(d, "picture.png").string()}; }, 2,
         "cannot show the desktop picture: PNG file /picture.png: a FIFO, not a regular file"},
        {"Latin-1 in a typed text", false, [](const fs::path& d) { return withScript(d, "10 type caf\xE9\n"); }, 2,
         "/input.txt:1: the text is not UTF-8"},
        {"an overlong slash in a typed text", false,
         [](const fs::path& d) {
             return withScript(d,
                               "# fine\n10 type a\xC0\xAF"
                               "b\n");
         },
         2, "/input.txt:2: the text is not UTF-8"},
        {"a NUL and an escape in a token", false,
         [](const fs::path& d) { return withScript(d, std::string("10 key \0\x1B[2J", 12) + "\n"); }, 2,
         "/input.txt:1: unknown key name '\\x00\\x1B[2J' (--help lists all names)"},
        {"a token of 60000 characters", false,
         [&](const fs::path& d) { return withScript(d, "10 key " + longToken + "\n"); }, 2,
         "/input.txt:1: unknown key name '" + longToken.substr(0, 40) + "...' (--help lists all names)"},
        {"a line beyond 64 KiB", false,
         [](const fs::path& d) { return withScript(d, "10 type " + std::string(70000, 'a') + "\n"); }, 2,
         "/input.txt:1: the line is longer than 64 KiB"},
        {"a byte-order mark before the first event, a move that ends the saver", false,
         [](const fs::path& d) {
             // The split keeps the digits of "10" out of the last hex escape. If the mark were
             // taken as part of the time, the line would be an error and the status 2, not 0.
             return withScript(d,
                               "\xEF\xBB\xBF"
                               "10 move 5 5\n");
         },
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skips this row alone; the rows that need no devices still run.
        if (c.needsDevices && testing::cannotMakeDevices(c.name)) continue;
        testing::TemporaryFolder folder;
        fs::create_directory(folder.path() / "settings");
        std::vector<std::string> arguments = c.make(folder.path());
        // Taken after make and before the run, so the row's own files and the empty settings
        // folder count as already there, and whatever the run adds, changes or removes shows up as
        // a difference.
        testing::FolderSnapshot before = testing::snapshotFolder(folder.path());
        // The common options go in front of the row's own and /s goes last. The time limit also
        // bounds the rows in which nothing else stops the saver.
        arguments.insert(arguments.begin(), {"--headless", "--run-for=300", "--screen=64x48",
                                             "--settings-dir=" + (folder.path() / "settings").string()});
        arguments.push_back("/s");
        auto run = testing::runExecutable(arguments);

        EXPECT_EQ(run.exitStatus, c.status) << run.err;
        testing::FolderSnapshot after = testing::snapshotFolder(folder.path());
        // The one file the run may write in the folder without failing the row.
        after.erase("settings/control.ini");
        EXPECT_EQ(after, before);
        if (c.message.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            // The rows are written before the temporary folder exists, so its path is put in here:
            // in front of a message that starts with a slash, otherwise before the first slash
            // that follows a blank. With the folder /tmp/a, "cannot write /full: ..." becomes
            // "cannot write /tmp/a/full: ...".
            std::string message = c.message;
            if (message.starts_with('/'))
                message = folder.path().string() + message;
            else if (auto slash = message.find(" /"); slash != std::string::npos)
                message.insert(slash + 1, folder.path().string());
            // Compares the whole of standard error, so a second line or a repeated message fails
            // too.
            EXPECT_EQ(run.err, "zarn4olv: " + message + "\n");
        }
    }
}

TEST(RunFiles, ATraceGoesToStandardOutputWhenAskedTo) {
    testing::TemporaryFolder folder;
    auto run = testing::runExecutable({"--headless", "--run-for=300", "--screen=64x48",
                                       "--settings-dir=" + folder.path().string(), "--trace=/dev/stdout", "/s"});
    EXPECT_EQ(run.exitStatus, 124) << run.err;
    EXPECT_TRUE(run.out.starts_with("{\"t\":0,")) << run.out.substr(0, 80);
    EXPECT_NE(run.out.find("\"enter\":\"SaverMain\""), std::string::npos);
    // The last record is whole even though the time limit ended the run.
    EXPECT_TRUE(run.out.ends_with("}\n"));
}

}  // namespace
}  // namespace velquin
