// The saver's settings given on the command line, through the real
// executable: each reaches the saver's own reading of control.ini (the trace
// shows the value and the screen changes), and the file stays as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "support/ExecutableRun.h"
#include "support/FolderSnapshot.h"
#include "support/TestPlatform.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// Settings that differ from every value given below, with no intro, so that
// each option changes what the run draws.
const std::string kStoredSettings =
    "[Screen Saver.Velquin Zar4 Olv]\r\nSpeed=100\r\nxVelocity=2\r\nyVelocity=3\r\nusedLines=5\r\n"
    "[Screen Saver.Velquin]\r\nintroType=-3\r\n";

struct SaverRun {
    testing::ExecutableRun result;
    std::string trace;
    std::string screenshot;
};

SaverRun runSaver(const fs::path& settings, const fs::path& outputs, const std::vector<std::string>& given) {
    std::vector<std::string> arguments = {"--headless", "--run-for=3000", "--settings-dir=" + settings.string(),
                                          "--trace=" + (outputs / "trace.jsonl").string(),
                                          "--screenshot=" + (outputs / "end.png").string()};
    arguments.insert(arguments.end(), given.begin(), given.end());
    arguments.push_back("/s");
    SaverRun run;
    run.result = testing::runExecutable(arguments);
    run.trace = testing::readWholeFile(outputs / "trace.jsonl");
    run.screenshot = testing::readWholeFile(outputs / "end.png");
    fs::remove(outputs / "trace.jsonl");
    fs::remove(outputs / "end.png");
    return run;
}

TEST(CommandLineSettings, EachReachesTheSaversReadingAndChangesTheScreenWhileTheFileStays) {
    struct Case {
        std::string option;
        std::string seenInTrace;  // a piece of the trace that only the given value makes
    };
    const Case cases[] = {
        {"--interval=250", R"("Speed",100,"control.ini"],"result":250})"},
        {"--interval=250", R"("call":"SetTimer","args":[256,200,250,null])"},
        {"--lines=32", R"("usedLines",5,"control.ini"],"result":32})"},
        {"--velocity-x=25", R"("xVelocity",2,"control.ini"],"result":25})"},
        {"--velocity-y=1", R"("yVelocity",3,"control.ini"],"result":1})"},
        {"--intro=black", R"("introType",-1,"control.ini"],"result":65534})"},
        {"--intro=melt", R"("introType",-1,"control.ini"],"result":12})"},
    };
    TemporaryFolder settings, outputs;
    std::ofstream(settings.path() / "control.ini", std::ios::binary) << kStoredSettings;
    const testing::FolderSnapshot before = testing::snapshotFolder(settings.path());
    SaverRun plain = runSaver(settings.path(), outputs.path(), {});
    ASSERT_EQ(plain.result.exitStatus, 124) << plain.result.err;
    for (const Case& c : cases) {
        SaverRun given = runSaver(settings.path(), outputs.path(), {c.option});
        EXPECT_EQ(given.result.exitStatus, 124) << c.option << ": " << given.result.err;
        EXPECT_NE(given.trace.find(c.seenInTrace), std::string::npos) << c.option << " does not reach the saver";
        EXPECT_NE(given.screenshot, plain.screenshot) << c.option << " changes nothing on the screen";
        EXPECT_EQ(testing::snapshotFolder(settings.path()), before) << c.option << " changed the settings folder";
    }
}

TEST(CommandLineSettings, TheSaversOwnWriteOfAGivenKeyStaysInTheRun) {
    // A random intro makes the saver store "-1" when it finds no introType;
    // given on the command line, the key is the run's, and no file appears.
    TemporaryFolder settings, outputs;
    SaverRun run = runSaver(settings.path(), outputs.path(), {"--intro=random"});
    EXPECT_EQ(run.result.exitStatus, 124) << run.result.err;
    EXPECT_NE(run.trace.find(R"("call":"WritePrivateProfileString","args":["Screen Saver.Velquin","introType","-1")"),
              std::string::npos);
    EXPECT_TRUE(fs::is_empty(settings.path())) << "control.ini was written";
}

}  // namespace
}  // namespace velquin
