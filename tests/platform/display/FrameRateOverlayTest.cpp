// --fps through the real executable, headless: the figures stand in the
// lower-left corner of the screen and nowhere else, and the saver never sees
// them: its intros that read the screen back and its XOR-erased polygons
// leave every other pixel as they leave it without them.
#include <gtest/gtest.h>

#include <sstream>

#include "gdi/PngFile.h"
#include "gdi/Surface.h"
#include "support/ExecutableRun.h"
#include "support/TestPlatform.h"

namespace velquin {
namespace {

namespace fs = std::filesystem;

constexpr Size kScreen{640, 480};
// The figures' box lies inside this corner of the screen.
constexpr Rect kCorner{0, kScreen.height - 100, 200, kScreen.height};

gdi::Surface screenAtTheEnd(const fs::path& folder, const std::string& intro, bool fps) {
    fs::path shot = folder / (intro + (fps ? "-fps.png" : ".png"));
    std::vector<std::string> arguments = {"--headless",         "--run-for=2500",
                                          "--clock=3900000000", "--settings-dir=" + folder.string(),
                                          "--intro=" + intro,   "--screenshot=" + shot.string()};
    if (fps) arguments.push_back("--fps");
    arguments.push_back("/s");
    testing::ExecutableRun run = testing::runExecutable(arguments);
    EXPECT_EQ(run.exitStatus, 124) << run.err;
    gdi::Surface screen(kScreen.width, kScreen.height);
    gdi::PngResult read = gdi::readPngInto(screen, shot);
    EXPECT_TRUE(read.ok) << read.error;
    return screen;
}

TEST(FrameRateOverlay, TheFiguresStandInTheLowerLeftCornerAndTheSaverNeverSeesThem) {
    testing::TemporaryFolder folder;
    // Intros that copy the screen onto itself, XOR blocks, and the polygons alone.
    for (const std::string intro : {"slide-up", "blocks-xor", "melt", "none"}) {
        gdi::Surface plain = screenAtTheEnd(folder.path(), intro, false);
        gdi::Surface shown = screenAtTheEnd(folder.path(), intro, true);
        int inCorner = 0, white = 0;
        std::string firstOutside;
        for (int y = 0; y < kScreen.height; ++y) {
            for (int x = 0; x < kScreen.width; ++x) {
                if (shown.at(x, y) == plain.at(x, y)) continue;
                if (kCorner.contains({x, y})) {
                    ++inCorner;
                    white += shown.at(x, y) == 0xFFFFFF;
                } else if (firstOutside.empty()) {
                    std::ostringstream where;
                    where << "first wrong pixel at " << x << "," << y << ": " << std::hex << shown.at(x, y)
                          << " instead of " << plain.at(x, y);
                    firstOutside = where.str();
                }
            }
        }
        EXPECT_EQ(firstOutside, "") << intro;
        EXPECT_GT(inCorner, 0) << intro << ": no figures";
        EXPECT_GT(white, 50) << intro << ": no white text";
    }
}

}  // namespace
}  // namespace velquin
