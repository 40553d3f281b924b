// The real executable under weston's headless back end: a compositor
// without the layer shell, where the saver covers its output with a
// full-screen top-level window instead.
#include <gtest/gtest.h>

#include <csignal>

#include "support/wayland/CompositorSession.h"

namespace velquin::testing {
namespace {

using namespace std::chrono_literals;

const std::vector<OutputPlan> kOneOutput = {{"headless", {1024, 768}, {0, 0}, 0x336699}};

class SaverOnWeston : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = CompositorSession::unavailable(Compositor::Weston); !why.empty()) GTEST_SKIP() << why;
        session = std::make_unique<CompositorSession>(Compositor::Weston, kOneOutput);
        ASSERT_EQ(session->failure(), "");
    }
    std::unique_ptr<CompositorSession> session;
};

// weston offers no picture of the desktop: the built-in one shows without a
// word, also with the figures of --fps over the screen.
TEST_F(SaverOnWeston, AFullScreenWindowCoversTheOutputAndASignalEndsIt) {
    auto settings = session->home() / "settings";
    session->writeFile(settings / "control.ini", "[Screen Saver.Velquin]\r\nintroType=-2\r\n");
    for (const char* option : {"--intro=black", "--fps"}) {
        SCOPED_TRACE(option);
        auto saver = session->start({VELQUIN_EXECUTABLE, "--settings-dir=" + settings.string(), option, "/s"});
        auto covered = [](const OutputPlan& output, const Picture& picture) {
            return picture.share(output.background) == 0 && picture.share(0x000000) > 0.9;
        };
        std::vector<Picture> first;
        ASSERT_TRUE(session->waitForPictures(covered, 20s, &first))
            << "the output still shows the desktop; " << saver->errors();
        bool moved = session->waitForPictures(
            [&](const OutputPlan& output, const Picture& now) {
                return covered(output, now) && now.pixels != first[0].pixels;
            },
            10s);
        EXPECT_TRUE(moved) << "the polygon did not move";
        saver->signal(SIGTERM);
        EXPECT_EQ(saver->wait(10s), 0) << saver->errors();
        EXPECT_EQ(saver->errors(), "");
    }
}

// weston's headless back end has no seat, so no key can reach a client
// there. Nested in sway (weston's Wayland back end, a window of sway's), it
// takes sway's keyboard as its own and hands the keys to its clients: the
// same full-screen path, with keys.
TEST(SaverOnNestedWeston, AKeyEndsIt) {
    for (Compositor needed : {Compositor::Sway, Compositor::Weston})
        if (std::string why = CompositorSession::unavailable(needed); !why.empty()) GTEST_SKIP() << why;
    CompositorSession sway(Compositor::Sway, {{"HEADLESS-1", {1280, 720}, {0, 0}, 0x336699}});
    ASSERT_EQ(sway.failure(), "");
    constexpr uint32_t kWestonDesktop = 0x996633;
    auto config = sway.home() / "weston.ini";
    sway.writeFile(config, "[shell]\nbackground-color=0xFF996633\npanel-position=none\n");
    auto weston = sway.start({"weston", "--backend=wayland-backend.so", "--use-pixman", "--socket=wayland-nested",
                              "--idle-time=0", "--config=" + config.string(), "--width=800", "--height=600"});
    // weston's window in sway: 800 x 600 of the 1280 x 720, first with weston's desktop.
    constexpr double kWindowShare = 800 * 600 / (1280.0 * 720);
    bool westonUp = sway.waitForPictures(
        [&](const OutputPlan&, const Picture& picture) { return picture.share(kWestonDesktop) > 0.9 * kWindowShare; },
        20s);
    ASSERT_TRUE(westonUp) << "weston's desktop did not show; " << weston->errors();

    auto settings = sway.home() / "settings";
    sway.writeFile(settings / "control.ini", "[Screen Saver.Velquin]\r\nintroType=-2\r\n");
    auto saver = sway.start({VELQUIN_EXECUTABLE, "--settings-dir=" + settings.string(), "/s"},
                            {"WAYLAND_DISPLAY=wayland-nested"});
    bool shown = sway.waitForPictures(
        [&](const OutputPlan&, const Picture& picture) {
            return picture.share(kWestonDesktop) == 0 && picture.share(0x000000) > 0.9 * kWindowShare;
        },
        20s);
    ASSERT_TRUE(shown) << "weston's output did not turn black; " << saver->errors();
    ASSERT_TRUE(saver->running()) << saver->errors();
    ASSERT_TRUE(sway.type({"x"}));
    EXPECT_EQ(saver->wait(10s), 0) << "a key did not end the saver; " << saver->errors();
}

}  // namespace
}  // namespace velquin::testing
