// The real executable under the compositors of KDE (KWin), GNOME (Mutter)
// and a kiosk (cage), one table of them with the same cases, checked where
// each compositor lets a test give input or take a picture: KWin 5.27 takes
// keys from its fake input and gives pictures through its screenshot
// interface, both to programs that a desktop entry grants them; Mutter
// takes keys from its remote-desktop interface and gives no picture without
// a screen cast; cage gives pictures (grim) and takes no keys.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/StoredPassword.h"
#include "support/wayland/CompositorSession.h"
#include "support/TestPlatform.h"

namespace velquin::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr Size kMonitor{800, 600};
constexpr const char* kBlackAtOnce = "[Screen Saver.Velquin]\r\nintroType=-2\r\n\r\n";
// Linux input key codes, as a keyboard sends them.
constexpr unsigned kShift = 42, kEnter = 28;
const std::vector<unsigned> kGeheim = {34, 18, 35, 18, 23, 50};

struct DesktopRow {
    const char* name;
    Compositor kind;
    // Why the compositor's picture cannot show the saver there; null where it does.
    const char* noSaverPicture = nullptr;
};

const DesktopRow kRows[] = {
    {"KWin", Compositor::KWin},
    {"Mutter", Compositor::Mutter, "Mutter 43 gives pictures only through a screen cast, a PipeWire stream"},
    {"Cage", Compositor::Cage,
     "grim's picture misses what cage 0.1.4 scans out: a window that covers the output shows black in it"},
};

// Every band of 16 pixels along the monitor's four edges shows several
// colours: the built-in desktop's, where the compositor's own background
// would be one colour alone.
bool coversTheMonitor(const Picture& picture) {
    if (picture.width != kMonitor.width || picture.height != kMonitor.height) return false;
    constexpr int kBand = 16;
    const Rect edges[] = {{0, 0, kMonitor.width, kBand},
                          {0, kMonitor.height - kBand, kMonitor.width, kMonitor.height},
                          {0, 0, kBand, kMonitor.height},
                          {kMonitor.width - kBand, 0, kMonitor.width, kMonitor.height}};
    for (const Rect& edge : edges) {
        std::set<uint32_t> colours;
        for (int y = edge.top; y < edge.bottom; ++y)
            for (int x = edge.left; x < edge.right; ++x) colours.insert(picture.at(x, y));
        if (colours.size() < 3) return false;
    }
    return true;
}

class SaverOnDesktop : public ::testing::TestWithParam<DesktopRow> {
protected:
    void SetUp() override {
        if (std::string why = CompositorSession::unavailable(GetParam().kind); !why.empty()) GTEST_SKIP() << why;
    }
    // The compositor, once the test knows that it can run there.
    void open() {
        desktop = std::make_unique<CompositorSession>(GetParam().kind, kMonitor);
        ASSERT_EQ(desktop->failure(), "");
    }
    void skipWithoutKeys() {
        if (std::string why = CompositorSession::whyNoKeys(GetParam().kind); !why.empty()) GTEST_SKIP() << why;
    }

    std::unique_ptr<ChildProcess> startSaver(const std::string& commandLine, const std::string& settings) {
        std::filesystem::path folder = desktop->home() / "settings";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "control.ini", std::ios::binary) << settings;
        ChildProcess::run({"chmod", "-R", "a+rwX", folder.string()}, {});
        return desktop->start({VELQUIN_EXECUTABLE, "--settings-dir=" + folder.string(), commandLine});
    }

    // Still running after a while: it came up and nothing ended it.
    void expectRunning(ChildProcess& saver) {
        std::this_thread::sleep_for(3s);
        EXPECT_TRUE(saver.running()) << "it ended by itself; " << saver.errors();
    }

    std::unique_ptr<CompositorSession> desktop;
};

TEST_P(SaverOnDesktop, SavesTheScreenUntilASignalEndsItWithZero) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto saver = startSaver("/s", kBlackAtOnce);
    expectRunning(*saver);
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->wait(10s), 0) << saver->errors();
    EXPECT_EQ(saver->errors(), "");
}

// Without an intro the saver's lines go over the built-in desktop, which
// then fills the whole monitor.
TEST_P(SaverOnDesktop, CoversTheMonitor) {
    if (const char* why = GetParam().noSaverPicture) GTEST_SKIP() << why;
    ASSERT_NO_FATAL_FAILURE(open());
    auto saver = startSaver("/s", "[Screen Saver.Velquin]\r\nintroType=-3\r\n\r\n");
    std::vector<Picture> last;
    EXPECT_TRUE(desktop->waitForPictures(
        [](const OutputPlan&, const Picture& picture) { return coversTheMonitor(picture); }, 10s, &last))
        << "the built-in desktop does not reach the monitor's edges; a picture of " << last.front().width << " x "
        << last.front().height << "; " << saver->errors();
    ASSERT_TRUE(saver->running()) << saver->errors();
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->wait(10s), 0) << saver->errors();
}

TEST_P(SaverOnDesktop, AKeyEndsIt) {
    ASSERT_NO_FATAL_FAILURE(skipWithoutKeys());
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(open());
    auto saver = startSaver("/s", kBlackAtOnce);
    expectRunning(*saver);
    // The full-screen window may still be waiting for the keyboard's focus: a key each second.
    auto end = Clock::now() + 10s;
    while (saver->running() && Clock::now() < end) {
        ASSERT_TRUE(desktop->pressKey());
        std::this_thread::sleep_for(1s);
    }
    EXPECT_EQ(saver->wait(1s), 0) << "a key did not end the saver; " << saver->errors();
}

TEST_P(SaverOnDesktop, ThePasswordPromptTakesTheTypedPassword) {
    ASSERT_NO_FATAL_FAILURE(skipWithoutKeys());
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(open());
    auto saver = startSaver("/s", std::string(kBlackAtOnce) +
                                      "[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=1\r\n\r\n"
                                      "[ScreenSaver]\r\nPassword=" +
                                      storedForm("Geheim") + "\r\n");
    expectRunning(*saver);
    // Shift only wakes it: the prompt opens and types nothing.
    ASSERT_TRUE(desktop->typeKeys({kShift}));
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(saver->running()) << "a protected saver ended without its password; " << saver->errors();
    std::vector<unsigned> typed = kGeheim;
    typed.push_back(kEnter);
    ASSERT_TRUE(desktop->typeKeys(typed));
    EXPECT_EQ(saver->wait(10s), 0) << "the prompt did not take the password; " << saver->errors();
}

// Where the compositor gives a picture, the window is there at its own size
// (640 x 480: twice that does not fit the monitor), the rest of the output black.
TEST_P(SaverOnDesktop, ConfigureModeOpensItsWindowAtItsSize) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto configure = startSaver("/c", kBlackAtOnce);
    expectRunning(*configure);
    Picture picture = desktop->screenshot();
    EXPECT_EQ(picture.pixels.empty(), !desktop->givesPictures()) << "no picture from grim";
    if (!picture.pixels.empty()) {
        Rect drawn{picture.width, picture.height, 0, 0};
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (picture.at(x, y) != 0)
                    drawn = {std::min(drawn.left, x), std::min(drawn.top, y), std::max(drawn.right, x + 1),
                             std::max(drawn.bottom, y + 1)};
        EXPECT_EQ(drawn.width(), 640);
        EXPECT_EQ(drawn.height(), 480);
    }
    configure->signal(SIGTERM);
    EXPECT_EQ(configure->wait(10s), 0) << configure->errors();
}

INSTANTIATE_TEST_SUITE_P(Desktops, SaverOnDesktop, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velquin::testing
