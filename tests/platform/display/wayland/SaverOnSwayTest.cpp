// The real executable under sway, headless, with two outputs of different
// sizes, as a person at that desktop meets it: grim's pictures of each
// output, keys typed with wtype, the pointer moved through sway's IPC.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sstream>
#include <thread>

#include "support/wayland/CompositorSession.h"
#include "support/StoredPassword.h"
#include "support/ExecutableRun.h"
#include "user/SystemColors.h"

namespace velquin::testing {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kBlack = 0x000000;
const std::vector<OutputPlan> kTwoOutputs = {{"HEADLESS-1", {1280, 720}, {0, 0}, 0x336699},
                                             {"HEADLESS-2", {800, 600}, {1280, 0}, 0x996633}};

std::string intro(int type) { return "[Screen Saver.Velquin]\r\nintroType=" + std::to_string(type) + "\r\n\r\n"; }
// Black at once, and the password "Geheim" asked for before the saver ends.
std::string protectedByGeheim() {
    return intro(-2) +
           "[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=1\r\n\r\n[ScreenSaver]\r\nPassword=" + storedForm("Geheim") +
           "\r\n";
}

uint32_t activeCaption() {
    COLORREF colour = user::systemColor(COLOR_ACTIVECAPTION);
    return uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
}

// The program's screen over the whole output: not a pixel of the
// compositor's background left, and the intro's black nearly everywhere.
bool covered(const OutputPlan& output, const Picture& picture) {
    return picture.share(output.background) == 0 && picture.share(kBlack) > 0.9;
}

// The smallest rectangle around the pixels of the active caption's colour; empty where there are none.
Rect activeCaptionBox(const Picture& picture) {
    uint32_t caption = activeCaption();
    Rect box{picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y) == caption)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box.empty() ? Rect{} : box;
}

class SaverOnSway : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = CompositorSession::unavailable(Compositor::Sway); !why.empty()) GTEST_SKIP() << why;
        freshSession();
    }

    void freshSession(const std::vector<OutputPlan>& outputs = kTwoOutputs) {
        session.reset();
        session = std::make_unique<CompositorSession>(Compositor::Sway, outputs);
        ASSERT_EQ(session->failure(), "");
    }

    std::filesystem::path settingsFolder() const { return session->home() / "settings"; }
    std::string readSettings() const { return readWholeFile(settingsFolder() / "control.ini"); }

    // The saver with this command line and these settings, inside the session.
    std::unique_ptr<ChildProcess> startSaver(const std::string& commandLine, const std::string& settings) {
        session->writeFile(settingsFolder() / "control.ini", settings);
        return session->start({VELQUIN_EXECUTABLE, "--settings-dir=" + settingsFolder().string(), commandLine});
    }

    // Starts "/s" and waits until it covers every output.
    std::unique_ptr<ChildProcess> startCoveringSaver(const std::string& settings) {
        auto saver = startSaver("/s", settings);
        auto end = std::chrono::steady_clock::now() + 20s;
        bool shown = false;
        while (!shown && saver->running() && std::chrono::steady_clock::now() < end)
            shown = session->waitForPictures(covered, 0ms);
        std::optional<int> ended = saver->running() ? std::nullopt : saver->wait(0ms);
        EXPECT_TRUE(shown) << "the saver did not cover every output"
                           << (ended ? ", it ended with " + std::to_string(*ended) : "") << "; " << saver->errors();
        return saver;
    }

    // The box of the active caption on the output, once it holds still and passes the check.
    template <typename Wanted>
    std::optional<Rect> waitForActiveCaption(const std::string& output, Wanted wanted,
                                             std::chrono::milliseconds timeout = 10s) const {
        auto end = std::chrono::steady_clock::now() + timeout;
        std::optional<Rect> last;
        while (std::chrono::steady_clock::now() < end) {
            Rect box = activeCaptionBox(session->screenshot(output));
            if (!box.empty() && last && *last == box && wanted(box)) return box;
            last = box;
        }
        return std::nullopt;
    }

    // The password prompt's caption and the output that shows it, looked for
    // on each output in turn.
    struct ShownPrompt {
        Rect caption;
        size_t output;
    };
    std::optional<ShownPrompt> waitForPrompt(const std::vector<OutputPlan>& outputs = kTwoOutputs) const {
        for (size_t i = 0; i < outputs.size(); ++i)
            if (auto caption = waitForActiveCaption(
                    outputs[i].name, [](const Rect&) { return true; }, 5s))
                return ShownPrompt{*caption, i};
        return std::nullopt;
    }

    std::unique_ptr<CompositorSession> session;
};

TEST_F(SaverOnSway, CoversEveryOutputAndItsPolygonMoves) {
    auto saver = startCoveringSaver(intro(-2));
    std::vector<Picture> first, now;
    ASSERT_TRUE(session->waitForPictures(covered, 5s, &first));
    // The polygon may stay on one output for a while: one that changed is enough.
    bool moved = false;
    auto end = std::chrono::steady_clock::now() + 10s;
    while (!moved && std::chrono::steady_clock::now() < end) {
        ASSERT_TRUE(session->waitForPictures(covered, 5s, &now)) << "an output shows the desktop again";
        for (size_t i = 0; i < now.size(); ++i) moved = moved || now[i].pixels != first[i].pixels;
    }
    EXPECT_TRUE(moved) << "nothing moved on any output";
    EXPECT_TRUE(saver->running()) << saver->errors();
}

// An output plugged in while the saver runs is covered too: its background,
// which shows once the saver has ended, never shows before.
TEST_F(SaverOnSway, AnOutputAddedWhileItRunsIsCoveredToo) {
    auto saver = startCoveringSaver(intro(-2));
    int status = -1;
    session->swaymsg({"create_output"}, &status);
    ASSERT_EQ(status, 0);
    const std::string added = "HEADLESS-3";
    const uint32_t background = 0x33CC66;
    session->swaymsg({"output", added, "bg", "#33CC66", "solid_color"}, &status);
    ASSERT_EQ(status, 0);
    std::this_thread::sleep_for(3s);
    Picture covering = session->screenshot(added);
    EXPECT_GT(covering.width, 0);
    EXPECT_EQ(covering.share(background), 0) << "the added output shows the desktop";
    EXPECT_GT(covering.share(kBlack), 0.9);
    ASSERT_TRUE(saver->running()) << saver->errors();
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->wait(5s), std::optional<int>(0));
    auto end = std::chrono::steady_clock::now() + 5s;
    double shown = 0;
    while (shown < 0.9 && std::chrono::steady_clock::now() < end) shown = session->screenshot(added).share(background);
    EXPECT_GT(shown, 0.9) << "the added output never had its background: the check above proves nothing";
}

// Where the first block of two by two pixels differs within itself; none: every pixel shows as a sharp square.
std::optional<Point> blurredBlock(const Picture& picture) {
    for (int y = 0; y + 1 < picture.height; y += 2)
        for (int x = 0; x + 1 < picture.width; x += 2) {
            uint32_t corner = picture.at(x, y);
            if (picture.at(x + 1, y) != corner || picture.at(x, y + 1) != corner || picture.at(x + 1, y + 1) != corner)
                return Point{x, y};
        }
    return std::nullopt;
}

// On an output of scale 2 the program's screen follows its logical size, and
// each of its pixels is two by two of the output's, not blurred.
TEST_F(SaverOnSway, AnOutputOfScaleTwoShowsEachPixelAsASharpSquare) {
    int status = -1;
    session->swaymsg({"output", "HEADLESS-1", "scale", "2"}, &status);
    ASSERT_EQ(status, 0);
    auto saver = startSaver("/s", intro(-2));
    auto end = std::chrono::steady_clock::now() + 15s;
    Picture picture;
    // The polygon, once it has drawn on this output, shows lines two pixels thick.
    while (std::chrono::steady_clock::now() < end) {
        picture = session->screenshot("HEADLESS-1");
        if (picture.share(kBlack) > 0.9 && picture.share(kBlack) < 1) break;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(picture.width, 1280);
    ASSERT_GT(picture.share(kBlack), 0.9) << "the saver does not cover the output; " << saver->errors();
    ASSERT_LT(picture.share(kBlack), 1) << "no line came onto the output";
    std::optional<Point> blurred = blurredBlock(picture);
    EXPECT_FALSE(blurred) << "the block at (" << blurred->x << ", " << blurred->y << ") is not of one colour";
    EXPECT_TRUE(saver->running()) << saver->errors();
}

TEST_F(SaverOnSway, StartsOnTheCompositorsPictureOfEachOutput) {
    // The slide blackens the screen from one edge over several seconds: in
    // between, each output shows its own background beside the black.
    auto saver = startSaver("/s", intro(3));
    std::vector<Picture> last;
    bool seen = session->waitForPictures(
        [](const OutputPlan& output, const Picture& picture) {
            double desktop = picture.share(output.background), black = picture.share(kBlack);
            return desktop > 0.05 && black > 0.02 && desktop + black > 0.97;
        },
        20s, &last);
    EXPECT_TRUE(seen) << "no output showed its desktop under the intro; " << saver->errors();
    for (size_t i = 0; i < last.size(); ++i)
        SCOPED_TRACE(kTwoOutputs[i].name + ": background " + std::to_string(last[i].share(kTwoOutputs[i].background)) +
                     ", black " + std::to_string(last[i].share(kBlack)));
}

// A mouse that lies still over the outputs when the saver starts: its
// surfaces appear under the pointer, which is no move of the person's.
TEST_F(SaverOnSway, APointerAtRestOverTheOutputsDoesNotEndIt) {
    ASSERT_TRUE(session->addPointer());
    for (const char* place : {"640 360", "1500 300"}) {
        SCOPED_TRACE(place);
        std::istringstream words(place);
        std::string x, y;
        words >> x >> y;
        session->swaymsg({"seat", "seat0", "cursor", "set", x, y});
        auto saver = startCoveringSaver(intro(-2));
        EXPECT_EQ(saver->wait(1500ms), std::nullopt) << "the saver ended with the pointer at rest; " << saver->errors();
    }
}

TEST_F(SaverOnSway, AKeyEndsIt) {
    auto saver = startCoveringSaver(intro(-2));
    ASSERT_TRUE(saver->running()) << saver->errors();
    ASSERT_TRUE(session->type({"x"}));
    EXPECT_EQ(saver->wait(10s), 0) << "a key did not end the saver; " << saver->errors();
}

TEST_F(SaverOnSway, APointerMoveOfThreePixelsDoesNotEndItAndOneOfTenDoes) {
    ASSERT_TRUE(session->addPointer());
    session->swaymsg({"seat", "seat0", "cursor", "set", "640", "360"});
    auto saver = startCoveringSaver(intro(-2));
    ASSERT_TRUE(saver->running()) << "it ended before the pointer moved; " << saver->errors();
    ASSERT_TRUE(session->movePointer(3, 0));
    EXPECT_EQ(saver->wait(1500ms), std::nullopt) << "a move of 3 pixels ended the saver";
    ASSERT_TRUE(session->movePointer(10, 0));
    EXPECT_EQ(saver->wait(10s), 0) << "a move of 10 pixels did not end the saver; " << saver->errors();
}

TEST_F(SaverOnSway, ThePasswordPromptTakesTheTypedPassword) {
    auto saver = startCoveringSaver(protectedByGeheim());
    // A key that only wakes: Shift types nothing into the prompt that it opens.
    ASSERT_TRUE(session->type({"-k", "Shift_L"}));
    ASSERT_TRUE(waitForPrompt()) << "no password prompt on any output; " << saver->errors();
    EXPECT_TRUE(saver->running());
    ASSERT_TRUE(session->type({"geheim"}));
    ASSERT_TRUE(session->type({"-k", "Return"}));
    EXPECT_EQ(saver->wait(10s), 0) << "the prompt did not take the password; " << saver->errors();
}

// The prompt, which the saver centres on the outputs' bounding box, on the
// seam of two outputs of the same size, and half below the shorter of two:
// one output shows all of it, the other none.
TEST_F(SaverOnSway, ThePromptShowsWholeOnOneOutput) {
    const std::vector<OutputPlan> layouts[] = {
        {{"HEADLESS-1", {1280, 720}, {0, 0}, 0x336699}, {"HEADLESS-2", {1280, 720}, {1280, 0}, 0x996633}},
        {{"HEADLESS-1", {1280, 720}, {0, 0}, 0x336699}, {"HEADLESS-2", {1280, 300}, {1280, 0}, 0x996633}},
    };
    for (const auto& outputs : layouts) {
        SCOPED_TRACE(outputs[1].size.height);
        freshSession(outputs);
        auto saver = startCoveringSaver(protectedByGeheim());
        ASSERT_TRUE(session->type({"-k", "Shift_L"}));
        const std::optional<ShownPrompt> shown = waitForPrompt(outputs);
        ASSERT_TRUE(shown) << "no password prompt on any output; " << saver->errors();
        const Rect& prompt = shown->caption;
        const size_t shownOn = shown->output;
        const OutputPlan& output = outputs[shownOn];
        EXPECT_GT(prompt.left, 0);
        EXPECT_GT(prompt.top, 0);
        EXPECT_LT(prompt.right, output.size.width) << "cut at the output's right edge";
        // The prompt is 164 pixels tall, its caption at the top.
        EXPECT_LE(prompt.top + 164, output.size.height) << "cut at the output's bottom edge";
        EXPECT_GE(prompt.width(), 250) << "the caption is cut";
        for (size_t i = 0; i < outputs.size(); ++i) {
            if (i == shownOn) continue;
            EXPECT_TRUE(activeCaptionBox(session->screenshot(outputs[i].name)).empty())
                << "a part of the prompt on " << outputs[i].name;
        }
        saver->signal(SIGTERM);
        EXPECT_EQ(saver->wait(10s), 0) << saver->errors();
    }
}

// A key binding of the compositor's own works while the saver only covers
// the outputs (no inhibitor asked for), and is held back while the password
// prompt is open, where the typed keys belong to the prompt.
TEST_F(SaverOnSway, TheCompositorKeepsItsShortcutsOnlyWhileThePromptIsOpen) {
    const std::filesystem::path bound = session->home() / "bound";
    session->swaymsg({"bindsym", "Mod4+k", "exec", "touch " + bound.string()});
    auto saver = startCoveringSaver(protectedByGeheim());
    auto bindingRuns = [&](std::chrono::milliseconds within) {
        EXPECT_TRUE(session->type({"-M", "logo", "k", "-m", "logo"}));
        auto end = std::chrono::steady_clock::now() + within;
        while (!std::filesystem::exists(bound) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(50ms);
        return std::filesystem::exists(bound);
    };
    EXPECT_TRUE(bindingRuns(5s)) << "the compositor's binding was held back before any prompt";
    std::filesystem::remove(bound);
    ASSERT_TRUE(session->type({"-k", "Shift_L"}));
    ASSERT_TRUE(waitForPrompt()) << "no password prompt on any output; " << saver->errors();
    EXPECT_FALSE(bindingRuns(1500ms)) << "the compositor's binding ran while the prompt was open";
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->wait(10s), 0) << saver->errors();
}

TEST_F(SaverOnSway, ASignalEndsItWithZeroAndALostCompositorWithOneAndAMessage) {
    struct Case {
        const char* name;
        bool killCompositor;
        int status;
    };
    const Case cases[] = {{"SIGTERM", false, 0}, {"the compositor killed", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) freshSession();
        auto saver = startCoveringSaver(intro(-2));
        if (c.killCompositor) {
            session->killCompositor();
        } else {
            saver->signal(SIGTERM);
        }
        EXPECT_EQ(saver->wait(10s), c.status) << saver->errors();
        std::string errors = saver->errors();
        if (c.killCompositor) {
            EXPECT_TRUE(errors.starts_with("zarn4olv: ")) << errors;
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one line: " << errors;
        } else {
            EXPECT_EQ(errors, "");
        }
    }
}

// The number after `"key": ` at or after `from` in sway's tree; -1 for none.
int numberAfter(const std::string& tree, const std::string& key, size_t from) {
    size_t at = tree.find("\"" + key + "\": ", from);
    if (at == std::string::npos) return -1;
    return std::atoi(tree.c_str() + at + key.size() + 4);
}

// The configure window is a dialog of a fixed size: sway floats it at that
// size (twice 640 x 480 where the output has room), not tiled and letterboxed.
TEST_F(SaverOnSway, ConfigureModeFloatsAtTheDialogsSize) {
    struct Case {
        std::vector<OutputPlan> outputs;
        Size window;
    };
    const Case cases[] = {
        {kTwoOutputs, {640, 480}},
        {{{"HEADLESS-1", {1920, 1080}, {0, 0}, 0x336699}}, {1280, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width);
        freshSession(c.outputs);
        auto configure = startSaver("/c", intro(-3));
        const std::string title = "\"name\": \"Velquin Zarn 4 Olvet\"";
        auto end = std::chrono::steady_clock::now() + 10s;
        std::string tree;
        while (tree.find(title) == std::string::npos && configure->running() && std::chrono::steady_clock::now() < end)
            tree = session->swaymsg({"-t", "get_tree"});
        const size_t named = tree.find(title);
        ASSERT_NE(named, std::string::npos) << "no window of that title; " << configure->errors();
        // A node's type and geometry come before its name in sway's tree.
        const size_t type = tree.rfind("\"type\": ", named);
        ASSERT_NE(type, std::string::npos);
        const std::string floating = "\"type\": \"floating_con\"";
        EXPECT_EQ(tree.substr(type, floating.size()), floating) << tree.substr(type, 40);
        const size_t geometry = tree.rfind("\"geometry\": ", named);
        ASSERT_NE(geometry, std::string::npos);
        EXPECT_EQ(numberAfter(tree, "width", geometry), c.window.width);
        EXPECT_EQ(numberAfter(tree, "height", geometry), c.window.height);
        configure->signal(SIGTERM);
        EXPECT_EQ(configure->wait(10s), 0) << configure->errors();
    }
}

// The box around every pixel that is not black; empty where all are.
Rect drawnBox(const Picture& picture) {
    Rect box{picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y) != kBlack)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box.empty() ? Rect{} : box;
}

std::string describe(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Made larger than it asked (full screen here, as cage maximizes it), the
// configure window shows the program's screen at the largest whole factor
// that fits, centred on black: each of its pixels a sharp square.
TEST_F(SaverOnSway, ConfigureModeMadeLargerShowsItsScreenAtAWholeFactorCentred) {
    struct Case {
        Size output;
        Rect area;
        int factor;
    };
    const Case cases[] = {
        {{1920, 1080}, {320, 60, 1600, 1020}, 2},  // not 2.25
        {{1000, 700}, {180, 110, 820, 590}, 1},    // not 1.46
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.width);
        freshSession({{"HEADLESS-1", c.output, {0, 0}, 0x336699}});
        auto configure = startSaver("/c", intro(-3));
        auto end = std::chrono::steady_clock::now() + 10s;
        while (session->swaymsg({"-t", "get_tree"}).find("\"Velquin Zarn 4 Olvet\"") == std::string::npos &&
               configure->running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(50ms);
        session->swaymsg({"[app_id=zarn4olv]", "fullscreen", "enable"});
        std::vector<Picture> last;
        EXPECT_TRUE(session->waitForPictures(
            [&](const OutputPlan&, const Picture& picture) { return drawnBox(picture) == c.area; }, 10s, &last))
            << "drawn in " << (last.empty() ? "nothing" : describe(drawnBox(last.front()))) << "; "
            << configure->errors();
        ASSERT_EQ(last.size(), 1u);
        const Picture& picture = last.front();
        for (int y = c.area.top; y < c.area.bottom; ++y)
            for (int x = c.area.left; x < c.area.right; ++x) {
                const int cornerX = x - (x - c.area.left) % c.factor, cornerY = y - (y - c.area.top) % c.factor;
                ASSERT_EQ(picture.at(x, y), picture.at(cornerX, cornerY)) << "(" << x << ", " << y << ") blurred";
            }
        configure->signal(SIGTERM);
        EXPECT_EQ(configure->wait(10s), 0) << configure->errors();
    }
}

// Configure mode in an ordinary window, with the keyboard set to the German
// layout: the person ticks "Kennwortschutz", sets a password with umlauts
// and ß in the change-password dialog, and finds its stored form in control.ini.
TEST_F(SaverOnSway, ConfigureModeOpensItsWindowAndTakesGermanText) {
    session->swaymsg({"input", "type:keyboard", "xkb_layout", "de"});
    auto configure = startSaver("/c", intro(-3) + "[Screen Saver.Velquin Zar4 Olv]\r\nPWProtected=0\r\n");
    auto end = std::chrono::steady_clock::now() + 10s;
    std::string tree;
    while (tree.find("\"Velquin Zarn 4 Olvet\"") == std::string::npos && configure->running() &&
           std::chrono::steady_clock::now() < end)
        tree = session->swaymsg({"-t", "get_tree"});
    ASSERT_NE(tree.find("\"name\": \"Velquin Zarn 4 Olvet\""), std::string::npos)
        << "no window of that title; " << configure->errors();
    const std::string output = kTwoOutputs.front().name;  // where sway puts the first window
    std::optional<Rect> dialog = waitForActiveCaption(output, [](const Rect&) { return true; });
    ASSERT_TRUE(dialog) << "no dialog in the window; " << configure->errors();

    auto keys = [&](std::vector<std::string> words) { ASSERT_TRUE(session->type(words)); };
    // As a keyboard sends it: the Alt key itself, and the modifier state beside it.
    auto alt = [&](const std::string& letter) {
        keys({"-M", "alt", "-P", "Alt_L", letter, "-p", "Alt_L", "-m", "alt"});
    };
    alt("k");
    // Two controls carry the letter S: Alt+S moves to the button, Enter presses it.
    alt("s");
    keys({"-k", "Return"});
    std::optional<Rect> change = waitForActiveCaption(output, [&](const Rect& box) { return box != *dialog; });
    ASSERT_TRUE(change) << "no change-password dialog";
    // No password stored yet: the focus is in the new password's field.
    keys({"Grüße"});
    keys({"-k", "Tab"});
    keys({"Grüße"});
    keys({"-k", "Return"});
    // The configuration dialog's caption again (the box also holds the
    // highlight of a selected field, which has the caption's colour).
    EXPECT_TRUE(waitForActiveCaption(output, [&](const Rect& box) { return box != *change; }))
        << "the configuration dialog is not active again";
    keys({"-k", "Return"});
    EXPECT_EQ(configure->wait(10s), 0) << "OK did not end configure mode; " << configure->errors();

    std::string settings = readSettings();
    EXPECT_NE(settings.find("PWProtected=1\r\n"), std::string::npos) << settings;
    // In the file's code page, 1252: ü is 0xFC, ß 0xDF.
    EXPECT_NE(settings.find("Password=" +
                            storedForm("Gr\xFC\xDF"
                                       "e") +
                            "\r\n"),
              std::string::npos)
        << settings;
}

}  // namespace
}  // namespace velquin::testing
