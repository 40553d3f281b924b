// A fresh platform for one test: a headless screen of the size asked for, on
// virtual time, with its own temporary settings folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/Platform.h"
#include "display/headless/HeadlessDisplay.h"

namespace velquin::testing {

// A temporary folder, removed with everything in it when the test ends.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TestPlatform {
public:
    explicit TestPlatform(Size screen = {640, 480}, PlatformConfig config = {});

    Platform& platform() { return *platform_; }
    HeadlessDisplay& display() { return *display_; }
    const std::filesystem::path& settingsDir() const { return settings_.path(); }
    std::filesystem::path settingsFile(const std::string& name = "control.ini") const {
        return settings_.path() / name;
    }

private:
    TemporaryFolder settings_;
    TemporaryFolder locks_;
    HeadlessDisplay* display_ = nullptr;
    std::unique_ptr<Platform> platform_;
};

}  // namespace velquin::testing
