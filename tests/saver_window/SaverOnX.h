// The real executable on a private X server, as a person at that desktop
// meets it: started with a settings folder of the test's own, touched with
// xdotool, and its dialogs found on screenshots by the colours they are
// drawn in.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/x11/XServer.h"
#include "support/StoredPassword.h"
#include "support/TestPlatform.h"

namespace saver::testing {

using velquin::Rect;
using velquin::testing::ChildProcess;
using velquin::testing::Picture;

using velquin::testing::storedForm;

class SaverOnX {
public:
    // serverArguments: more of Xvfb's own, such as "-dpi", "192".
    explicit SaverOnX(velquin::Size screen = {1024, 768}, const std::vector<std::string>& serverArguments = {});

    velquin::testing::XServer& server() { return server_; }
    std::filesystem::path settingsFile() const { return settings_.path() / "control.ini"; }
    void writeSettings(const std::string& text) const;
    std::string readSettings() const;

    // Starts the executable with this command line ("/s", "/c") after the
    // platform options, and waits until its window is mapped.
    std::unique_ptr<ChildProcess> start(const std::string& commandLine, const std::vector<std::string>& options = {});
    // The topmost X window mapped since the start, 0 while there is none.
    ::Window programWindow() const;

    // A screenshot where only what stayed the same over a few frames of the
    // animation counts: a pixel that changed between two shots is kChanging.
    static constexpr uint32_t kChanging = 0xFF000000;
    Picture steadyScreenshot() const;
    // The active dialog's frame and caption, the smallest rectangle around
    // the steady pixels of the active caption colour; nothing when none shows.
    std::optional<Rect> activeDialog() const;
    // activeDialog() once it has stopped changing, or nothing after the timeout.
    std::optional<Rect> waitForActiveDialog(std::function<bool(const Rect&)> wanted,
                                            std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // Whether the screen came to show no active dialog within the timeout.
    bool waitForNoDialog(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // How many steady pixels inside the rectangle have the window colour.
    int windowColouredPixels(const Rect& area) const;

    // Whether a client other than the program can take the keyboard.
    bool keyboardFree() const;

private:
    velquin::testing::XServer server_;
    velquin::testing::TemporaryFolder settings_;
    velquin::testing::TemporaryFolder runtime_;
    std::vector<::Window> before_;  // the windows mapped when the program started
};

}  // namespace saver::testing
