// The previous instance on Wayland is a copy on the same compositor: the
// real executable twice inside one sway session.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "support/wayland/CompositorSession.h"

namespace velquin::testing {
namespace {

using namespace std::chrono_literals;

TEST(OneSaverPerCompositor, ASecondCopyOnTheSameCompositorEndsAtOnceAndTheLastLeavesNoLockFiles) {
    if (std::string why = CompositorSession::unavailable(Compositor::Sway); !why.empty()) GTEST_SKIP() << why;
    const OutputPlan output{"HEADLESS-1", {640, 480}, {0, 0}, 0x336699};
    CompositorSession session(Compositor::Sway, {output});
    ASSERT_EQ(session.failure(), "");
    const auto settings = session.home() / "settings";
    // Black at once: a random intro may leave some of the background showing for longer than the wait.
    session.writeFile(settings / "control.ini", "[Screen Saver.Velquin]\r\nintroType=-2\r\n");
    auto start = [&] { return session.start({VELQUIN_EXECUTABLE, "--settings-dir=" + settings.string(), "/s"}); };
    auto runtimeFiles = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(session.home() / "run"))
            names.push_back(entry.path().filename().string());
        return names;
    };
    const auto before = runtimeFiles();

    auto first = start();
    bool covered = session.waitForPictures(
        [&](const OutputPlan& plan, const Picture& picture) { return picture.share(plan.background) == 0; }, 20s);
    ASSERT_TRUE(covered) << first->errors();
    auto second = start();
    EXPECT_EQ(second->wait(10s), std::optional<int>(0));
    EXPECT_EQ(second->errors(), "zarn4olv: another copy of the program runs, so this one ended at once\n");
    EXPECT_TRUE(first->running()) << first->errors();

    first->signal(SIGTERM);
    EXPECT_EQ(first->wait(10s), std::optional<int>(0)) << first->errors();
    EXPECT_EQ(runtimeFiles(), before) << "the lock files stay in the runtime folder";
}

}  // namespace
}  // namespace velquin::testing
