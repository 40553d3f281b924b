// A machine with several monitors, headless (--monitors): the password
// prompt, which the saver centres on the whole screen, shows whole on one
// monitor, and the figures of --fps stand in the lower-left corner of a
// monitor that shows them; the saver's own calls stay as it made them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "gdi/PngFile.h"
#include "gdi/Surface.h"
#include "saver/SaverTestSupport.h"
#include "user/SystemColors.h"

namespace saver::testing {
namespace {

using velquin::Rect;

struct Case {
    const char* what;
    int width, height;
    const char* monitors;
    std::vector<Rect> rects;  // the same monitors
    Rect lowerLeft;           // the one whose corner holds the figures
};

const Case kCases[] = {
    {"side by side, the same size",
     1280,
     480,
     "640x480+0+0,640x480+640+0",
     {{0, 0, 640, 480}, {640, 0, 1280, 480}},
     {0, 0, 640, 480}},
    {"side by side, the right one shorter",
     1280,
     600,
     "640x600+0+0,640x300+640+0",
     {{0, 0, 640, 600}, {640, 0, 1280, 300}},
     {0, 0, 640, 600}},
    {"side by side, the left one shorter",
     1280,
     600,
     "640x300+0+0,640x600+640+0",
     {{0, 0, 640, 300}, {640, 0, 1280, 600}},
     {0, 0, 640, 300}},
    {"the second lower down, neither at the centre",
     1200,
     700,
     "700x400+0+0,500x300+700+400",
     {{0, 0, 700, 400}, {700, 400, 1200, 700}},
     {0, 0, 700, 400}},
};

uint32_t activeCaption() {
    COLORREF colour = velquin::user::systemColor(COLOR_ACTIVECAPTION);
    return uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
}

struct Seen {
    ProcessRun run;
    velquin::gdi::Surface screen{1, 1};
};

// The saver woken at 1000 ms with the prompt left open, its screen at the end.
Seen promptOpen(const Case& c, bool fps) {
    velquin::testing::TemporaryFolder folder;
    const auto shot = folder.path() / "end.png";
    ProcessOptions options;
    options.commandWords = {"/s"};
    options.inputScript = "1000 key A\n";
    options.settingsFile =
        "[Screen Saver.Velquin]\r\nintroType=-2\r\n\r\n"
        "[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=1\r\n\r\n"
        "[ScreenSaver]\r\nPassword=Ckc+n'\r\n";
    options.platformOptions = {"--screen=" + std::to_string(c.width) + "x" + std::to_string(c.height),
                               "--monitors=" + std::string(c.monitors), "--run-for=2500", "--clock=3900000000",
                               "--screenshot=" + shot.string()};
    if (fps) options.platformOptions.push_back("--fps");
    Seen seen{runSaverProcess(options)};
    seen.screen = velquin::gdi::Surface(c.width, c.height);
    velquin::gdi::PngResult read = velquin::gdi::readPngInto(seen.screen, shot);
    EXPECT_TRUE(read.ok) << read.error << "; " << seen.run.output;
    return seen;
}

Rect boxOf(const velquin::gdi::Surface& screen, const std::function<bool(int, int)>& wanted) {
    Rect box;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (wanted(x, y)) box = velquin::unite(box, {x, y, x + 1, y + 1});
    return box;
}

bool insideOne(const Rect& area, const std::vector<Rect>& monitors) {
    return std::any_of(monitors.begin(), monitors.end(),
                       [&](const Rect& monitor) { return velquin::intersect(area, monitor) == area; });
}

std::string describe(const Rect& r) {
    std::ostringstream text;
    text << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
    return text.str();
}

TEST(PromptOnOneMonitor, ThePromptAndTheFiguresShowWholeOnOneMonitor) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Seen plain = promptOpen(c, false);
        Seen figures = promptOpen(c, true);
        EXPECT_EQ(plain.run.exitStatus, 124) << plain.run.output;

        // The saver's own call, centred on the whole screen, as it made it.
        auto rect = callsNamed(plain.run.trace, "GetWindowRect");
        auto move = callsNamed(plain.run.trace, "MoveWindow");
        ASSERT_EQ(rect.size(), 1u) << plain.run.output;
        ASSERT_EQ(move.size(), 1u);
        auto out = listItems(rect[0].out);
        const int w = std::stoi(out[2]) - std::stoi(out[0]), h = std::stoi(out[3]) - std::stoi(out[1]);
        auto moved = listItems(move[0].args);
        EXPECT_EQ(std::stoi(moved[1]), c.width / 2 + -w / 2);
        EXPECT_EQ(std::stoi(moved[2]), c.height / 2 + -h / 2);
        EXPECT_EQ(move[0].result, "1");

        // Where it shows: its caption spans it but for the frame on either side.
        const uint32_t caption = activeCaption();
        Rect captionBox = boxOf(plain.screen, [&](int x, int y) { return plain.screen.at(x, y) == caption; });
        ASSERT_FALSE(captionBox.empty()) << "no prompt on the screen";
        const int frame = (w - captionBox.width()) / 2;
        ASSERT_GE(frame, 0);
        ASSERT_LE(frame, 8) << "the prompt is cut: its caption " << describe(captionBox);
        const Rect prompt{captionBox.left - frame, captionBox.top - frame, captionBox.left - frame + w,
                          captionBox.top - frame + h};
        EXPECT_TRUE(insideOne(prompt, c.rects)) << "the prompt at " << describe(prompt);

        // The figures: every pixel they change (their white text; the box is
        // black on black) lies in the lower-left corner of that monitor.
        Rect changed = boxOf(figures.screen,
                             [&](int x, int y) { return figures.screen.at(x, y) != plain.screen.at(x, y); });
        ASSERT_FALSE(changed.empty()) << "no figures";
        const Rect corner{c.lowerLeft.left, c.lowerLeft.bottom - 100, c.lowerLeft.left + 200, c.lowerLeft.bottom};
        EXPECT_EQ(velquin::intersect(changed, corner), changed) << "the figures at " << describe(changed);
        EXPECT_GT(changed.bottom, c.lowerLeft.bottom - 20) << "the figures at " << describe(changed);
    }
}

}  // namespace
}  // namespace saver::testing
