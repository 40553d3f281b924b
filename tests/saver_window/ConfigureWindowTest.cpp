// Configure mode in its real window: a person tabs through the fields,
// types, ticks the box and sets the first password with xdotool's keys, and
// finds the settings and the password in control.ini; a protected saver
// started afterwards takes that password.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <filesystem>
#include <thread>

#include "saver_window/SaverOnX.h"

namespace saver::testing {
namespace {

using namespace std::chrono_literals;

const std::string kOthers = "; Bildschirmschoner\r\n[Screen Saver.Marquee]\r\nSpeed=7\r\n\r\n";
const std::string kIntro = "[Screen Saver.Velquin]\r\nintroType=-3\r\n\r\n";
std::string saverSection(const std::string& values) { return "[Screen Saver.Velquin Zar4 Olv]\r\n" + values; }

TEST(ConfigureWindow, ThePersonsEntriesAndTheFirstPasswordReachTheFileAndTheNextPrompt) {
    SaverOnX desktop;
    ASSERT_TRUE(desktop.server().started()) << "Xvfb did not start";
    desktop.writeSettings(kOthers + kIntro +
                          saverSection("Speed=250\r\nxPosition=10\r\nyPosition=20\r\nxVelocity=4\r\nyVelocity=6\r\n"
                                       "usedLines=9\r\nPWProtected=0\r\n"));
    // Over the X desktop, where no picture has the caption's colour.
    auto configure = desktop.start("/c", {"--desktop=capture"});
    ::Window window = desktop.programWindow();
    ASSERT_TRUE(window) << configure->errors();
    std::optional<Rect> dialog = desktop.waitForActiveDialog([](const Rect&) { return true; });
    ASSERT_TRUE(dialog) << "no dialog on the screen";
    XWindowAttributes placed;
    XGetWindowAttributes(desktop.server().connection(), window, &placed);
    Rect inWindow{placed.x, placed.y, placed.x + placed.width, placed.y + placed.height};
    EXPECT_EQ(velquin::intersect(*dialog, inWindow), *dialog) << "the dialog is not inside the program's window";

    auto& x = desktop.server();
    // The keyboard's focus follows the pointer on a desktop without a window manager.
    x.xdotool({"mousemove", "--window", std::to_string(window), "320", "240"});
    auto keys = [&](std::vector<std::string> words) {
        x.xdotool(words);
        std::this_thread::sleep_for(100ms);
    };
    // The interval's text is selected when the dialog opens, each field's when Tab reaches it.
    keys({"type", "40"});
    keys({"key", "Tab"});
    keys({"type", "--", "-10"});
    keys({"key", "Tab", "Tab"});
    keys({"type", "30"});
    keys({"key", "Tab", "Tab"});
    keys({"type", "12"});
    keys({"key", "alt+k"});
    // Two controls carry the letter S: Alt+S moves to the button, Enter presses it.
    keys({"key", "alt+s"});
    keys({"key", "Return"});
    std::optional<Rect> change = desktop.waitForActiveDialog([&](const Rect& r) { return r != *dialog; });
    ASSERT_TRUE(change) << "no change-password dialog";
    // No password stored yet: the focus is in the new password's field.
    keys({"type", "Sesam"});
    keys({"key", "Tab"});
    keys({"type", "Sesam"});
    keys({"key", "Return"});
    EXPECT_EQ(desktop.waitForActiveDialog([&](const Rect& r) { return r == *dialog; }), dialog)
        << "the configuration dialog is not active again";
    keys({"key", "Return"});
    EXPECT_TRUE(configure->wait(5s)) << "OK did not end configure mode";

    EXPECT_EQ(desktop.readSettings(),
              kOthers + kIntro +
                  saverSection("Speed=40\r\nxPosition=-10\r\nyPosition=20\r\nxVelocity=25\r\nyVelocity=6\r\n"
                               "usedLines=12\r\nPWProtected=1\r\n") +
                  "\r\n[ScreenSaver]\r\nPassword=" + storedForm("Sesam") + "\r\n");

    auto saver = desktop.start("/s");
    ASSERT_TRUE(desktop.programWindow()) << saver->errors();
    x.xdotool({"mousemove_relative", "--", "20", "0"});
    std::this_thread::sleep_for(1s);
    x.xdotool({"type", "sESAM"});
    x.xdotool({"key", "Return"});
    EXPECT_EQ(saver->wait(5s), 0) << "the prompt did not take the password set in the dialog; " << saver->errors();
}

TEST(ConfigureWindow, EndsWithZeroAfterOkCancelAndTheCloseButtonAndWithOneWhenTheSettingsWereNotSaved) {
    struct Case {
        const char* how;
        bool settingsUnwritable;  // control.ini is a folder: the write fails and a stop box says so
        int status;
    } cases[] = {
        {"OK", false, 0},
        {"Cancel", false, 0},
        {"the close button", false, 0},
        {"OK", true, 1},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.how) + (c.settingsUnwritable ? ", the settings not saved" : "");
        SaverOnX desktop;
        ASSERT_TRUE(desktop.server().started()) << "Xvfb did not start";
        if (c.settingsUnwritable) std::filesystem::create_directory(desktop.settingsFile());
        auto configure = desktop.start("/c");
        ::Window window = desktop.programWindow();
        ASSERT_TRUE(window) << what << ": " << configure->errors();
        std::optional<Rect> dialog = desktop.waitForActiveDialog([](const Rect&) { return true; });
        ASSERT_TRUE(dialog) << what << ": no dialog on the screen";
        auto& x = desktop.server();
        x.xdotool({"mousemove", "--window", std::to_string(window), "320", "240"});
        if (std::string(c.how) == "the close button") {
            x.pressCloseButton(window);
        } else {
            x.xdotool({"key", std::string(c.how) == "OK" ? "Return" : "Escape"});
        }
        if (c.settingsUnwritable) {
            EXPECT_TRUE(desktop.waitForActiveDialog([&](const Rect& r) { return r != *dialog; })) << "no stop box";
            x.xdotool({"key", "Return"});
        }
        EXPECT_EQ(configure->wait(5s), std::optional<int>(c.status)) << what << "; " << configure->errors();
    }
}

}  // namespace
}  // namespace saver::testing
