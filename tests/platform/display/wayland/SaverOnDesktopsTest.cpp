// The real executable under the compositors of KDE (KWin), GNOME (Mutter)
// and a kiosk (cage), one table of them with the same cases, checked where
// each compositor lets a test give input or take a picture: KWin 5.27 takes
// keys from its fake input and gives pictures through its screenshot
// interface, both to programs that a desktop entry grants them; Mutter
// takes keys from its remote-desktop interface and gives pictures as a
// screen cast; cage's output is a window of an X server, which shows its
// pictures and types at its keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
    // The saver shows the desktop as it was, and the empty desktop is
    // black: its screen then differs from it only by its lines.
    bool blackDesktop = false;
    // The compositor maximizes every window: the configure window is then
    // drawn in the middle of the output.
    bool maximizes = false;
};

// So that a row is named in the list of tests, not shown as its bytes.
void PrintTo(const DesktopRow& row, std::ostream* out) { *out << row.name; }

const DesktopRow kRows[] = {
    {"KWin", Compositor::KWin},
    {"Mutter", Compositor::Mutter},
    {"Cage", Compositor::Cage, true, true},
};

// Whether the pixel differs from the empty desktop's by more than the
// compositor's own dithering (Mutter's background moves by a level or two
// from one frame to the next).
bool differs(uint32_t pixel, uint32_t empty) {
    constexpr int kDither = 8;
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((empty >> shift) & 0xFF)) > kDither) return true;
    return false;
}

// For each band of 16 pixels along the monitor's four edges (top, bottom,
// left, right), the share of its pixels that differ from the compositor's
// empty desktop; none where the picture is not the monitor's size.
std::vector<double> edgeShares(const Picture& picture, const Picture& empty) {
    if (picture.width != empty.width || picture.height != empty.height) return {};
    constexpr int kBand = 16;
    const int width = picture.width, height = picture.height;
    const Rect edges[] = {{0, 0, width, kBand},
                          {0, height - kBand, width, height},
                          {0, 0, kBand, height},
                          {width - kBand, 0, width, height}};
    std::vector<double> shares;
    for (const Rect& edge : edges) {
        int differing = 0;
        for (int y = edge.top; y < edge.bottom; ++y)
            for (int x = edge.left; x < edge.right; ++x) differing += differs(picture.at(x, y), empty.at(x, y));
        shares.push_back(double(differing) / (edge.width() * edge.height()));
    }
    return shares;
}

// Most of every band differs: the program's screen reaches each edge.
bool coversTheMonitor(const Picture& picture, const Picture& empty) {
    std::vector<double> shares = edgeShares(picture, empty);
    return !shares.empty() && std::all_of(shares.begin(), shares.end(), [](double share) { return share >= 0.5; });
}

// The bands (one bit each, the top's lowest) in which some pixel differs.
unsigned edgesReached(const Picture& picture, const Picture& empty) {
    std::vector<double> shares = edgeShares(picture, empty);
    unsigned reached = 0;
    for (size_t i = 0; i < shares.size(); ++i)
        if (shares[i] > 0) reached |= 1u << i;
    return reached;
}

// The smallest rectangle around the pixels that differ from the compositor's empty desktop.
Rect changedBox(const Picture& picture, const Picture& empty) {
    Rect box{picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (differs(picture.at(x, y), empty.at(x, y)))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box;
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
    void skipWithoutPictures() {
        if (std::string why = CompositorSession::whyNoPictures(GetParam().kind); !why.empty()) GTEST_SKIP() << why;
    }
    // The compositor's desktop with nothing on it, as the pictures of a test compare with it.
    void takeEmptyPicture() {
        empty = desktop->screenshot();
        ASSERT_FALSE(empty.pixels.empty()) << "no picture of the empty desktop";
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
    Picture empty;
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
// then fills the whole monitor; over a black desktop, the lines reach its edges.
TEST_P(SaverOnDesktop, CoversTheMonitor) {
    ASSERT_NO_FATAL_FAILURE(skipWithoutPictures());
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(takeEmptyPicture());
    auto saver = startSaver("/s", "[Screen Saver.Velquin]\r\nintroType=-3\r\n\r\n");
    if (GetParam().blackDesktop) {
        // The lines, bouncing off the edges of the saver's screen, reach each of the monitor's in time.
        unsigned reached = 0;
        for (auto end = Clock::now() + 20s; reached != 0xF && Clock::now() < end;)
            reached |= edgesReached(desktop->screenshot(), empty);
        EXPECT_EQ(reached, 0xFu) << "the lines reach only these of the monitor's edges (top, bottom, left, right "
                                 << "from the lowest bit); " << saver->errors();
    } else {
        std::vector<Picture> last;
        EXPECT_TRUE(desktop->waitForPictures(
            [&](const OutputPlan&, const Picture& picture) { return coversTheMonitor(picture, empty); }, 10s, &last))
            << "the built-in desktop does not reach the monitor's edges; a picture of " << last.front().width << " x "
            << last.front().height << "; " << saver->errors();
    }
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
// (640 x 480: twice that does not fit the monitor), the rest of the output
// the compositor's empty desktop; in the middle where the compositor gives
// it the whole output.
TEST_P(SaverOnDesktop, ConfigureModeOpensItsWindowAtItsSize) {
    ASSERT_NO_FATAL_FAILURE(open());
    if (desktop->givesPictures()) {
        ASSERT_NO_FATAL_FAILURE(takeEmptyPicture());
    }
    auto configure = startSaver("/c", kBlackAtOnce);
    expectRunning(*configure);
    Picture picture = desktop->screenshot();
    EXPECT_EQ(picture.pixels.empty(), !desktop->givesPictures()) << "no picture of the compositor's output";
    if (!picture.pixels.empty() && picture.width == empty.width && picture.height == empty.height) {
        Rect drawn = changedBox(picture, empty);
        EXPECT_EQ(drawn.width(), 640);
        EXPECT_EQ(drawn.height(), 480);
        if (GetParam().maximizes) {
            EXPECT_EQ(drawn.left, (picture.width - 640) / 2);
            EXPECT_EQ(drawn.top, (picture.height - 480) / 2);
        }
    }
    configure->signal(SIGTERM);
    EXPECT_EQ(configure->wait(10s), 0) << configure->errors();
}

INSTANTIATE_TEST_SUITE_P(Desktops, SaverOnDesktop, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velquin::testing
