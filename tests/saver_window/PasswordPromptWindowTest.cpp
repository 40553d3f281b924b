// The password prompt of a protected saver in its real window: woken with
// the pointer, answered with xdotool's keys, seen on screenshots, while the
// saver holds the keyboard and the pointer.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <csignal>
#include <thread>

#include "saver_window/SaverOnX.h"
#include "support/CallTrace.h"

namespace saver::testing {
namespace {

using namespace std::chrono_literals;
using velquin::testing::readTrace;
using velquin::testing::TraceRecord;

// No intro, and a short trail at a fast pace: the lines never stay long
// enough to pass for a part of a dialog.
std::string protectedSettings() {
    return "[Screen Saver.Velquin]\r\nintroType=-3\r\n\r\n"
           "[Screen Saver.Velquin Zar4 Olv]\r\nSpeed=20\r\nusedLines=2\r\nPWProtected=1\r\n\r\n"
           "[ScreenSaver]\r\nPassword=" +
           storedForm("Geheim") + "\r\n";
}

class PasswordPromptWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop_.server().started()) << "Xvfb did not start";
        desktop_.writeSettings(protectedSettings());
    }

    // Wakes the saver with a pointer movement and waits for the prompt.
    Rect wake() {
        desktop_.server().xdotool({"mousemove_relative", "--", "20", "0"});
        std::optional<Rect> prompt = desktop_.waitForActiveDialog([](const Rect&) { return true; });
        EXPECT_TRUE(prompt) << "no prompt after a pointer movement";
        return prompt.value_or(Rect{});
    }

    SaverOnX desktop_;
};

// How many password prompts a run's trace shows opened (WM_INITDIALOG).
int promptsOpened(const std::filesystem::path& trace) {
    int count = 0;
    for (const TraceRecord& record : readTrace(trace))
        count += record.kind == "enter" && record.name == "DLGGETPASSWORD" && record.arguments.size() > 1 &&
                 record.arguments[1] == std::to_string(WM_INITDIALOG);
    return count;
}

TEST_F(PasswordPromptWindow, StandsCentredOnTheScreenAndTheRightPasswordEndsTheSaver) {
    auto saver = desktop_.start("/s");
    ASSERT_TRUE(desktop_.programWindow()) << saver->errors();
    EXPECT_FALSE(desktop_.activeDialog()) << "a dialog before the wake-up";
    Rect prompt = wake();
    Picture shot = desktop_.server().screenshot();
    // The frame's band and the caption, in the active caption colour, around the white face.
    EXPECT_NEAR(prompt.left + prompt.right, shot.width, 1) << "not centred across";
    EXPECT_NEAR(prompt.top + prompt.bottom, shot.height, 1) << "not centred down";
    EXPECT_GT(prompt.width(), 200);
    EXPECT_GT(desktop_.windowColouredPixels(prompt), prompt.width() * prompt.height() / 2) << "no white face";

    desktop_.server().xdotool({"type", "Geheim"});
    desktop_.server().xdotool({"key", "Return"});
    EXPECT_EQ(saver->wait(5s), 0) << saver->errors();
    EXPECT_FALSE(desktop_.programWindow());
}

TEST_F(PasswordPromptWindow, NoKeyGetsPastThePromptAndAWrongPasswordOnlyShowsTheNotice) {
    ::Display* x = desktop_.server().connection();
    // Another program's window, which takes the keyboard's focus while the saver runs.
    ::Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 200, 100, 0, 0, 0xFFFFFF);
    XSelectInput(x, other, KeyPressMask | KeyReleaseMask);
    XMapWindow(x, other);
    XSync(x, False);
    auto keysReachingTheOtherWindow = [&] {
        XSync(x, False);
        int count = 0;
        for (XEvent event; XCheckWindowEvent(x, other, KeyPressMask | KeyReleaseMask, &event);) ++count;
        return count;
    };

    auto saver = desktop_.start("/s");
    ASSERT_TRUE(desktop_.programWindow()) << saver->errors();
    EXPECT_FALSE(desktop_.keyboardFree()) << "the keyboard is not grabbed";
    XSetInputFocus(x, other, RevertToParent, CurrentTime);
    XSync(x, False);
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(desktop_.keyboardFree()) << "the keyboard was let go when another window took the focus";
    Rect prompt = wake();

    const char* refused[] = {"alt+F4", "alt+Tab", "ctrl+Escape", "alt+Escape"};
    for (const char* keys : refused) {
        SCOPED_TRACE(keys);
        desktop_.server().xdotool({"key", keys});
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(saver->running()) << saver->errors();
        EXPECT_EQ(desktop_.activeDialog(), prompt) << "the prompt did not stay as it was";
        EXPECT_FALSE(desktop_.keyboardFree()) << "the keyboard was let go";
    }

    desktop_.server().xdotool({"type", "Falsch"});
    desktop_.server().xdotool({"key", "Return"});
    std::optional<Rect> notice = desktop_.waitForActiveDialog([&](const Rect& r) { return r != prompt; });
    ASSERT_TRUE(notice) << "no notice after a wrong password";
    EXPECT_GT(desktop_.windowColouredPixels(*notice), notice->width() * notice->height() / 3);
    desktop_.server().xdotool({"key", "Return"});
    EXPECT_TRUE(desktop_.waitForNoDialog()) << "the notice or the prompt stayed";
    EXPECT_TRUE(saver->running()) << "a wrong password ended the saver";
    EXPECT_FALSE(desktop_.keyboardFree()) << "the keyboard was let go after the notice";

    // A fresh prompt, with an empty field: the right password alone ends it.
    EXPECT_EQ(wake(), prompt);
    desktop_.server().xdotool({"type", "Geheim"});
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(keysReachingTheOtherWindow(), 0) << "keys reached another program's window";
    desktop_.server().xdotool({"key", "Return"});
    EXPECT_EQ(saver->wait(5s), 0) << saver->errors();
    EXPECT_TRUE(desktop_.keyboardFree()) << "the keyboard is still grabbed after the end";
}

// On a French keyboard the key where a US one has its M types a comma,
// and the prompt takes it as one: the password with a comma, typed by the
// keys' X keycodes, ends the saver.
TEST_F(PasswordPromptWindow, APasswordTypedOnAFrenchKeyboardIsWhatItsKeysPrint) {
    desktop_.writeSettings(
        "[Screen Saver.Velquin]\r\nintroType=-3\r\n\r\n"
        "[Screen Saver.Velquin Zar4 Olv]\r\nSpeed=20\r\nusedLines=2\r\nPWProtected=1\r\n\r\n"
        "[ScreenSaver]\r\nPassword=" +
        storedForm("a,m") + "\r\n");
    velquin::testing::ChildProcess::run({"setxkbmap", "-display", desktop_.server().name(), "fr"}, {});
    auto saver = desktop_.start("/s");
    ASSERT_TRUE(desktop_.programWindow()) << saver->errors();
    wake();
    // a, comma and m where the French layout has them: the US keyboard's Q, M and semicolon.
    desktop_.server().xdotool({"key", "24", "58", "47"});
    desktop_.server().xdotool({"key", "Return"});
    EXPECT_EQ(saver->wait(5s), std::optional<int>(0)) << "the password was not taken; " << saver->errors();
    if (saver->running()) saver->signal(SIGKILL);
}

// Another program speaks to the saver's window as to an ordinary one: asks
// it to close or to answer a ping (WM_PROTOCOLS), or unmaps it. None of it
// changes anything: the saver runs on, covering the screen with the input
// its own, and only the password ends it.
TEST_F(PasswordPromptWindow, NoOtherProgramCanCloseOrUncoverIt) {
    ::Display* x = desktop_.server().connection();
    auto sendProtocol = [x](::Window window, const char* protocol) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(x, protocol, False));
        event.xclient.data.l[1] = CurrentTime;
        event.xclient.data.l[2] = long(window);
        XSendEvent(x, window, False, NoEventMask, &event);
        XSync(x, False);
    };
    struct Case {
        const char* what;
        bool promptOpen;
    } cases[] = {
        {"WM_DELETE_WINDOW", false}, {"_NET_WM_PING", false}, {"unmap", false},
        {"WM_DELETE_WINDOW", true},  {"_NET_WM_PING", true},  {"unmap", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.promptOpen ? " with the prompt open" : ""));
        auto saver = desktop_.start("/s");
        const ::Window window = desktop_.programWindow();
        ASSERT_TRUE(window) << saver->errors();
        if (c.promptOpen) wake();
        if (std::string(c.what) == "unmap") {
            XUnmapWindow(x, window);
            XSync(x, False);
        } else {
            sendProtocol(window, c.what);
        }
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(saver->running()) << "the saver ended; " << saver->errors();
        EXPECT_EQ(saver->errors(), "");
        std::vector<::Window> mapped = desktop_.server().mappedWindows();
        ASSERT_FALSE(mapped.empty());
        EXPECT_EQ(mapped.back(), window) << "the saver's window is not on top of the screen";
        XWindowAttributes attributes{};
        XGetWindowAttributes(x, window, &attributes);
        Picture shot = desktop_.server().screenshot();
        EXPECT_EQ((Rect{attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height}),
                  (Rect{0, 0, shot.width, shot.height}))
            << "the window does not cover the screen";
        EXPECT_FALSE(desktop_.keyboardFree()) << "the keyboard was let go";
        // The prompt still takes the password, and the password ends the saver.
        if (!c.promptOpen) wake();
        desktop_.server().xdotool({"type", "Geheim"});
        desktop_.server().xdotool({"key", "Return"});
        EXPECT_EQ(saver->wait(5s), std::optional<int>(0)) << saver->errors();
        if (saver->running()) saver->signal(SIGKILL);
    }
}

// A signal is a forced end: the prompt goes with the saver, and the saver's
// handlers do not run again on the way out (a deactivation would wake it).
TEST_F(PasswordPromptWindow, ASignalAtTheOpenPromptEndsTheRunAtOnceWithoutAnotherPrompt) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        velquin::testing::TemporaryFolder folder;
        auto trace = folder.path() / "calls.jsonl";
        auto saver = desktop_.start("/s", {"--trace=" + trace.string()});
        ASSERT_TRUE(desktop_.programWindow()) << saver->errors();
        // Woken by a key, the saver keeps its pointer baseline; the pointer
        // then moves over the prompt, far from it.
        desktop_.server().xdotool({"key", "shift"});
        ASSERT_TRUE(desktop_.waitForActiveDialog([](const Rect&) { return true; })) << "no prompt after a key";
        desktop_.server().xdotool({"mousemove_relative", "--", "40", "30"});
        std::this_thread::sleep_for(200ms);
        saver->signal(signal);
        EXPECT_EQ(saver->wait(5s), std::optional<int>(0)) << "the run did not end; " << saver->errors();
        EXPECT_EQ(saver->errors().find("zarn4olv"), std::string::npos) << saver->errors();
        EXPECT_FALSE(desktop_.programWindow()) << "a window stayed";
        EXPECT_EQ(promptsOpened(trace), 1) << "another prompt opened on the way out";
        EXPECT_TRUE(desktop_.keyboardFree()) << "the keyboard is still grabbed after the end";
        // A run that the test failed to end must not hold the next one up.
        if (saver->running()) saver->signal(SIGKILL);
    }
}

// At twice the platform's density the program's screen is half the
// monitor's size each way, so the prompt takes twice the pixels each way.
TEST(PasswordPromptDensity, OnADenseMonitorThePromptCoversFourTimesThePixels) {
    std::optional<Rect> prompts[2];
    const char* densities[2] = {"96", "192"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(std::string(densities[i]) + " dpi");
        SaverOnX desktop({3840, 2160}, {"-dpi", densities[i]});
        ASSERT_TRUE(desktop.server().started()) << "Xvfb did not start";
        desktop.writeSettings(protectedSettings());
        auto saver = desktop.start("/s");
        ASSERT_TRUE(desktop.programWindow()) << saver->errors();
        desktop.server().xdotool({"mousemove_relative", "--", "40", "0"});
        // Screenshots of this size take a while on a loaded machine.
        prompts[i] = desktop.waitForActiveDialog([](const Rect&) { return true; }, 30s);
        ASSERT_TRUE(prompts[i]) << "no prompt after a pointer movement";
        saver->signal(SIGTERM);
        EXPECT_EQ(saver->wait(5s), std::optional<int>(0));
    }
    EXPECT_EQ(prompts[1]->width(), 2 * prompts[0]->width());
    EXPECT_EQ(prompts[1]->height(), 2 * prompts[0]->height());
    EXPECT_NEAR(prompts[1]->left + prompts[1]->right, 3840, 2) << "not centred across";
    EXPECT_NEAR(prompts[1]->top + prompts[1]->bottom, 2160, 2) << "not centred down";
}

}  // namespace
}  // namespace saver::testing
