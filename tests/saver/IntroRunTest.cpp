// Whole runs of the saver through the headless launcher: the intro's ticks
// in the call trace, the polygon's first line on the tick after, the screen
// black in between, and "introType" in control.ini.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saver/IntroTestSupport.h"
#include "saver/SaverTestSupport.h"
#include "support/ExecutableRun.h"

#include "gdi/PngFile.h"
#include "gdi/Surface.h"

namespace velquin::testing {
namespace {

struct SaverRun {
    // Stays -1 until the launcher's status has been stored.
    int exitStatus = -1;
    std::vector<std::vector<TraceRecord>> ticks;  // the calls of every WM_TIMER, in order
    std::filesystem::path frames;
    // Standard output followed by standard error, shown when a run fails.
    std::string output;
};

// The calls made while SCREENSAVERPROC handled each WM_TIMER.
std::vector<std::vector<TraceRecord>> timerTicks(const std::vector<TraceRecord>& trace) {
    std::vector<std::vector<TraceRecord>> ticks;
    int depth = 0;
    bool inTick = false;
    for (const auto& record : trace) {
        if (record.name == "SCREENSAVERPROC" && record.kind == "enter") {
            // depth++ comes first in the condition, so nested entries are counted too. Only the
            // outermost one can open a tick: a message handled while a WM_TIMER is in progress
            // belongs to that tick and does not start another.
            if (depth++ == 0 && record.arguments.size() > 1 && record.arguments[1] == std::to_string(WM_TIMER)) {
                ticks.emplace_back();
                inTick = true;
            }
        } else if (record.name == "SCREENSAVERPROC" && record.kind == "leave") {
            // A nested leave brings depth from 2 to 1 and the tick goes on; only the drop to 0
            // closes it.
            if (--depth == 0) inTick = false;
        } else if (inTick && record.kind == "call") {
            ticks.back().push_back(record);
        }
    }
    return ticks;
}

// Runs "/s" headless on a screen of the size given, with the settings
// folder given, for as much virtual time as the ticks need.
SaverRun runSaver(const std::filesystem::path& folder, Size size, int ticks, int framesEvery) {
    // The folder holds the settings, the trace and the frames, so everything a run reads and
    // writes stays together. The time allows 100 for each tick and 1000 to spare: 92 ticks give
    // 10200.
    SaverRun run;
    run.frames = folder / "frames";
    auto finished = runExecutable({"--headless",
                                   "--screen=" + std::to_string(size.width) + "x" + std::to_string(size.height),
                                   "--settings-dir=" + folder.string(), "--trace=" + (folder / "trace.jsonl").string(),
                                   "--run-for=" + std::to_string(ticks * 100 + 1000), "--frames=" + run.frames.string(),
                                   "--every=" + std::to_string(framesEvery), "/s"});
    run.exitStatus = finished.exitStatus;
    run.output = finished.out + finished.err;
    // Read only after the launcher has finished, when the trace is complete.
    run.ticks = timerTicks(readTrace(folder / "trace.jsonl"));
    return run;
}

void writeIntroType(const std::filesystem::path& folder, const std::string& value) {
    saver::testing::writeFile(folder / "control.ini", "[Screen Saver.Velquin]\r\nintroType=" + value + "\r\n");
}

struct RunCase {
    const char* introType;
    Size size;
    // Ticks that paint something; 0 means that the very first tick fills the screen black.
    int drawingTicks;
};
void PrintTo(const RunCase& c, std::ostream* out) {
    *out << "introType " << c.introType << " on " << c.size.width << "x" << c.size.height;
}

class IntroRun : public ::testing::TestWithParam<RunCase> {};

// Ticks 1 to n draw the intro, tick n + 1 fills black and leaves the screen
// black, and the polygon's first Polyline comes on tick n + 2.
TEST_P(IntroRun, PolygonStartsOnTheTickAfterTheIntroEnded) {
    const RunCase& c = GetParam();
    TemporaryFolder folder;
    writeIntroType(folder.path(), c.introType);
    int n = c.drawingTicks;
    // Pictures are taken every n + 1 ticks, so the first one is expected to show the screen right
    // after the intro's black fill, before the polygon appears.
    SaverRun run = runSaver(folder.path(), c.size, n + 4, n + 1);
    ASSERT_EQ(run.exitStatus, 124) << run.output;
    // Guards the indexing below, where tick counts from 1 and the vector from 0.
    ASSERT_GE(run.ticks.size(), size_t(n + 2));

    for (int tick = 1; tick <= n + 2; ++tick) {
        const auto& calls = run.ticks[tick - 1];
        SCOPED_TRACE("tick " + std::to_string(tick));
        bool polyline = !onlyNamed(calls, "Polyline").empty();
        if (tick <= n) {
            EXPECT_GT(countDrawing(calls), 0);
            EXPECT_FALSE(polyline);
        } else if (tick == n + 1) {
            EXPECT_EQ(countDrawing(calls), 0);
            EXPECT_EQ(onlyNamed(calls, "FillRect").size(), 1u);
            EXPECT_FALSE(polyline);
        } else {
            EXPECT_TRUE(polyline);
            // Hiding the cursor belongs to the intro's ticks, so it must stop once the polygon has
            // taken over.
            EXPECT_TRUE(onlyNamed(calls, "ShowCursor").empty());
        }
    }

    // Checks the screen as it was really saved, not only the calls that should have made it black.
    gdi::Surface frame(c.size.width, c.size.height);
    ASSERT_TRUE(gdi::readPngInto(frame, run.frames / "000001.png").ok);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            ASSERT_EQ(frame.at(x, y), 0u) << "after the intro's last tick, at " << x << ", " << y;
}

// The cases with 0 start with the fill. "-15" leaves a remainder of -1, which selects no effect
// and, unlike a plain "-1", no random kind.
INSTANTIATE_TEST_SUITE_P(Kinds, IntroRun,
                         ::testing::Values(RunCase{"0", {640, 481}, 241}, RunCase{"3", {640, 350}, 88},
                                           RunCase{"6", {640, 480}, 80}, RunCase{"2", {640, 480}, 128},
                                           RunCase{"9", {1024, 768}, 127}, RunCase{"11", {1024, 768}, 11},
                                           RunCase{"12", {640, 480}, 384}, RunCase{"-2", {640, 480}, 0},
                                           RunCase{"-15", {640, 480}, 0}, RunCase{"2", {100, 60}, 128},
                                           RunCase{"10", {100, 60}, 127}),
                         [](const auto& info) {
                             std::string name = std::string("introType") + info.param.introType + "_" +
                                                std::to_string(info.param.size.width) + "x" +
                                                std::to_string(info.param.size.height);
                             // A minus sign is not allowed in a GoogleTest name.
                             for (char& ch : name)
                                 if (ch == '-') ch = 'm';
                             return name;
                         });

TEST(IntroWholeRun, MinusThreeDrawsThePolygonOverTheDesktopFromTheFirstTick) {
    TemporaryFolder folder;
    writeIntroType(folder.path(), "-3");
    SaverRun run = runSaver(folder.path(), {640, 480}, 3, 1);
    ASSERT_EQ(run.exitStatus, 124) << run.output;
    ASSERT_GE(run.ticks.size(), 2u);
    EXPECT_FALSE(onlyNamed(run.ticks[0], "Polyline").empty());
    // All ticks are checked, not just the first, so an intro that started late would be noticed
    // too.
    for (const auto& calls : run.ticks) {
        EXPECT_TRUE(onlyNamed(calls, "ShowCursor").empty());
        EXPECT_TRUE(onlyNamed(calls, "FillRect").empty());
    }
    // Compared byte for byte: a set value must not be rewritten.
    EXPECT_EQ(readWholeFile(folder.path() / "control.ini"), "[Screen Saver.Velquin]\r\nintroType=-3\r\n");
}

// Without the key the choice is random and writes "-1", run after run.
TEST(IntroWholeRun, MissingIntroTypeIsWrittenAsMinusOneAndStaysSo) {
    // Both runs share the folder, so the first starts without the key and the second reads the
    // "-1" that the first one wrote.
    TemporaryFolder folder;
    for (int runNumber = 1; runNumber <= 2; ++runNumber) {
        SCOPED_TRACE("run " + std::to_string(runNumber));
        // The kind is not known in advance, so the run must outlast the longest. Kind 12 takes 384
        // ticks, one more ends it, and the polygon follows on tick 386, within the 400.
        SaverRun run = runSaver(folder.path(), {640, 480}, 400, 1000);
        ASSERT_EQ(run.exitStatus, 124) << run.output;
        ASSERT_FALSE(run.ticks.empty());
        auto writes = onlyNamed(run.ticks[0], "WritePrivateProfileString");
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].text(),
                  R"(WritePrivateProfileString("Screen Saver.Velquin","introType","-1","control.ini"))");
        std::string text = readWholeFile(folder.path() / "control.ini");
        EXPECT_NE(text.find("[Screen Saver.Velquin]"), std::string::npos) << text;
        EXPECT_NE(text.find("introType=-1"), std::string::npos) << text;
        bool polygon = false;
        // The polygon may start on a different tick in each run, so a Polyline in any of them is
        // enough.
        for (const auto& calls : run.ticks) polygon = polygon || !onlyNamed(calls, "Polyline").empty();
        EXPECT_TRUE(polygon);
    }
}

}  // namespace
}  // namespace velquin::testing
