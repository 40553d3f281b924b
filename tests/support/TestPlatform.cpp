/*
 * Builds the private surroundings of one test: uniquely named folders that vanish with their
 * objects, and a platform on a headless display that uses such folders where the configuration
 * names none.
 */
#include "TestPlatform.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace velquin::testing {

TemporaryFolder::TemporaryFolder() {
    static std::atomic<int> counter{0};
    std::random_device random;
    // The process id separates test programs running at once, the counter the folders within one,
    // and the random number leftovers of an earlier process with the same id.
    path_ = std::filesystem::temp_directory_path() / ("velquin-test-" + std::to_string(getpid()) + "-" +
                                                      std::to_string(counter++) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // A test may have taken its own rights to the folder away, which would stop the removal.
    // Errors are ignored because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

TestPlatform::TestPlatform(Size screen, PlatformConfig config) {
    if (config.settingsDir.empty()) config.settingsDir = settings_.path();
    if (config.lockDir.empty()) config.lockDir = locks_.path();
    auto display = std::make_unique<HeadlessDisplay>(screen);
    // Taken before the move, which hands the display to the platform and leaves the local pointer
    // empty.
    display_ = display.get();
    platform_ = std::make_unique<Platform>(std::move(config), std::move(display));
}

}  // namespace velquin::testing
