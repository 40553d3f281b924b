// The real executable under weston's headless back end: a compositor
// without the layer shell, where the saver covers its output with a
// full-screen top-level window instead.
#include <gtest/gtest.h>

#include <csignal>

#include "CompositorSession.h"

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

TEST_F(SaverOnWeston, AFullScreenWindowCoversTheOutputAndASignalEndsIt) {
    auto settings = session->home() / "settings";
    session->writeFile(settings / "control.ini", "[Screen Saver.Velquin]\r\nintroType=-2\r\n");
    auto saver = session->start({VELQUIN_EXECUTABLE, "--settings-dir=" + settings.string(), "/s"});
    auto covered = [](const OutputPlan& output, const Picture& picture) {
        return picture.share(output.background) == 0 && picture.share(0x000000) > 0.9;
    };
    std::vector<Picture> first;
    ASSERT_TRUE(session->waitForPictures(covered, 20s, &first)) << "the output still shows the desktop; "
                                                                   << saver->errors();
    bool moved = session->waitForPictures(
        [&](const OutputPlan& output, const Picture& now) { return covered(output, now) && now.pixels != first[0].pixels; },
        10s);
    EXPECT_TRUE(moved) << "the polygon did not move";
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->wait(10s), 0) << saver->errors();
}

TEST_F(SaverOnWeston, AKeyEndsIt) {
    // Nested in sway instead (its Wayland back end), weston gave its clients no keyboard focus from sway's
    // virtual keyboards either.
    GTEST_SKIP() << "weston's headless back end has no seat: no key can reach a client under it";
}

}  // namespace
}  // namespace velquin::testing
