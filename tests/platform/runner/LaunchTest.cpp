/*
 * Tests the launcher at two levels. The LaunchTest cases call launch() inside the test process
 * with a tiny windowed program, whose global variables show whether it started, with which command
 * line and how many ticks it ran. The Executable cases start the real binary as a child process
 * and judge it by exit status, output streams, trace and files. Two helpers set up what a plain
 * run cannot: HeldRun keeps a copy of the program stopped in the middle of its run, and
 * CompositorStandIn notices whether a program connects to a display.
 */
#include "runner/Launcher.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/CallTrace.h"
#include "gdi/PngFile.h"
#include "gdi/Surface.h"
#include "runner/FrameRecorder.h"
#include "support/ExecutableRun.h"
#include "support/TestPlatform.h"

// A tiny program of the test's own: a full-screen window that lights a 4 x 4
// square at its top-left corner on every tick, and quits (exit value 7) on
// the key Q or after as many ticks as its command line says (0: never). A
// command line that is not a number ends the program at once with 3.
namespace tiny {

// Also the proof of a start: launchTiny() puts "(not started)" here and TinyMain() overwrites it
// first of all.
std::string commandLine;
int ticksToQuit = 0;
int ticks = 0;

LRESULT CALLBACK TINYWINDOWPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER: {
            HDC dc = GetDC(window);
            RECT square = {0, 0, 4, 4};
            FillRect(dc, &square, HBRUSH(GetStockObject(WHITE_BRUSH)));
            ReleaseDC(window, dc);
            // Counted before the comparison, so the first tick is number 1 and a limit of 0 is not
            // met.
            if (++ticks == ticksToQuit) DestroyWindow(window);
            return 0;
        }
        case WM_KEYDOWN:
            // The virtual key code of a letter is its capital, so this also matches a script's
            // "key q".
            if (wParam == 'Q') DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, 1);
            // The 7 travels in WM_QUIT: GetMessage() then returns 0, the loop in TinyMain() ends
            // and the value becomes the program's result.
            PostQuitMessage(7);
            return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

WORD PASCAL TinyMain(HINSTANCE instance, HINSTANCE, LPSTR text, short) {
    commandLine = text;
    ticks = 0;
    char* end = nullptr;
    ticksToQuit = int(std::strtol(text, &end, 10));
    // strtol() leaves end at the first character it cannot use: "10" ends at the terminator, "no
    // window" stops at once. An empty text would also end at the terminator and pass as 0, so it
    // is tested separately.
    if (commandLine.empty() || *end != '\0') return 3;

    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = TINYWINDOWPROC;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = "TinyClass";
    if (!RegisterClass(&windowClass)) return 1;
    // Covers the whole screen, so once it is erased a screenshot shows this window and nothing of
    // the desktop.
    HWND window = CreateWindowEx(WS_EX_TOPMOST, "TinyClass", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), HWND(), HMENU(),
                                 instance, nullptr);
    // One tick every 50 ms of the run's time; the tick counts expected by the tests below follow
    // from this.
    if (!window || !SetTimer(window, 1, 50, nullptr)) return 1;
    MSG message;
    while (GetMessage(&message, HWND(), 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return message.wParam;
}

// The run-for test looks for this name in the trace's enter records, so the two have to agree.
const EXPORTENTRY exports[] = {{"TINYWINDOWPROC", reinterpret_cast<void (*)()>(TINYWINDOWPROC)}};
// The second text is what --version prints in brackets, which a test below compares.
const MODULEDEFINITION module = {
    "TINY", "TINY :A test program", 0x030A, 1024, 4096, exports, 1, nullptr, 0, nullptr, 0, nullptr, 0};

}  // namespace tiny

namespace velquin {
namespace {

using velquin::testing::ExecutableEnvironment;
using velquin::testing::ExecutableRun;
using velquin::testing::runExecutable;
using velquin::testing::TemporaryFolder;

class LaunchTest : public ::testing::Test {
protected:
    // Runs the tiny program in this process with these words after its name.
    int launchTiny(std::vector<std::string> words) {
        // A settings folder of its own keeps the run away from the user's settings. The option
        // goes in front, before any word that belongs to the program itself.
        words.insert(words.begin(), {"zarn4olv", "--settings-dir=" + folder.path().string()});
        // The pointers lead into the strings of words, so they are taken only after the insertion,
        // which may move them. words is the function's own copy and lives until launch() has
        // returned.
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        tiny::commandLine = "(not started)";
        return launch(int(argv.size()), argv.data(), tiny::TinyMain, tiny::module);
    }

    std::filesystem::path write(const std::string& name, const std::string& content) {
        auto file = folder.path() / name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    TemporaryFolder folder;
};

// The width and height in a PNG file's header, or 0 x 0 when it is none.
Size pngSize(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // A PNG file begins with an 8-byte signature, then 4 bytes of length and 4 of type for the
    // first chunk, so the width stands at 16 and the height at 20. A shorter file puts the stream
    // into a failed state and gives 0 x 0.
    unsigned char header[24] = {};
    stream.read(reinterpret_cast<char*>(header), sizeof header);
    if (!stream || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {};
    auto word = [&](int at) {
        // PNG stores numbers with the highest byte first: the bytes 0, 0, 0, 40 give 40.
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

gdi::Surface readScreenshot(const std::filesystem::path& file) {
    Size size = pngSize(file);
    // A missing or foreign file has the size 0 x 0; the surface still gets at least one pixel, and
    // the check below reports the failure.
    gdi::Surface surface(std::max(size.width, 1), std::max(size.height, 1));
    EXPECT_TRUE(gdi::readPngInto(surface, file).ok) << file;
    return surface;
}

TEST_F(LaunchTest, ScriptedInputEndsTheProgramAndTheScreenshotFollows) {
    auto script = write("input.txt", "# the program quits on Q\n120 key q\n");
    auto shot = folder.path() / "shot.png";
    // The "--" ends the platform's options and "0" is the program's own command line, so no tick
    // count ends the run and only the scripted key can.
    int status = launchTiny(
        {"--headless", "--screen=40x30", "--input=" + script.string(), "--screenshot=" + shot.string(), "--", "0"});
    EXPECT_EQ(status, 7) << "the program's own exit value";
    EXPECT_EQ(tiny::commandLine, "0");
    EXPECT_EQ(tiny::ticks, 2) << "ticks at 50 and 100 ms, the key at 120";
    EXPECT_EQ(pngSize(shot), (Size{40, 30}));
}

TEST_F(LaunchTest, FramesAreTheScreenAfterEveryNthTick) {
    auto frames = folder.path() / "frames" / "deeper";
    // Neither the folder "frames" nor the one inside it exists before the run, so the launcher has
    // to create both.
    EXPECT_EQ(launchTiny({"--headless", "--screen=16x16", "--frames=" + frames.string(), "--every=3", "10"}), 7);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(frames)) names.push_back(entry.path().filename());
    // A directory is listed in no particular order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"000001.png", "000002.png", "000003.png"})) << "ticks 3, 6 and 9 of 10";
    EXPECT_EQ(pngSize(frames / "000001.png"), (Size{16, 16}));
}

TEST_F(LaunchTest, RunForEndsARunThatWouldNotEndWith124AndStillTakesTheScreenshot) {
    auto shot = folder.path() / "shot.png";
    auto trace = folder.path() / "trace.jsonl";
    // With "0" the program runs on by itself, so the end can only come from --run-for.
    EXPECT_EQ(launchTiny({"--headless", "--screen=20x10", "--run-for=1000", "--screenshot=" + shot.string(),
                          "--trace=" + trace.string(), "0"}),
              124);
    // 1000 ms hold at most 20 ticks of 50 ms; the lower bound leaves some room.
    EXPECT_GE(tiny::ticks, 15) << "about one tick every 50 ms";
    EXPECT_LE(tiny::ticks, 20);
    ASSERT_EQ(pngSize(shot), (Size{20, 10}));
    gdi::Surface screen = readScreenshot(shot);
    // The square runs from 0 up to but not including 4, so 3,3 is its last pixel and 4,4 the first
    // one outside.
    EXPECT_EQ(screen.at(3, 3), 0xFFFFFFu) << "the square drawn on the ticks";
    EXPECT_EQ(screen.at(4, 4), 0x000000u) << "the window erased with its black brush";

    std::ifstream lines(trace);
    std::string line;
    uint64_t lastTime = 0;
    std::vector<std::string> calls;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        auto record = velquin::testing::parseJsonObjectLine(line);
        ASSERT_TRUE(record) << "line " << lineNumber << " is not one JSON object: " << line;
        ASSERT_TRUE(record->count("t")) << line;
        uint64_t time = std::stoull(record->at("t"));
        // Times may repeat, as several calls can happen in the same millisecond, but they must not
        // go back.
        EXPECT_GE(time, lastTime) << "line " << lineNumber << " goes back in time: " << line;
        EXPECT_LE(time, 1000u) << line;
        lastTime = time;
        // The values are JSON text and keep their quotes, which is why the searches below have
        // quotes in their names.
        if (record->count("call")) calls.push_back(record->at("call"));
        if (record->count("enter")) calls.push_back("enter " + record->at("enter"));
    }
    // Each search begins at an earlier find. If RegisterClass is missing, both later searches give
    // end() and the assertion on created fails; if only the enter record is missing, entered is
    // end() and does not come before created.
    auto registered = std::find(calls.begin(), calls.end(), "\"RegisterClass\"");
    auto entered = std::find(registered, calls.end(), "enter \"TINYWINDOWPROC\"");
    auto created = std::find(registered, calls.end(), "\"CreateWindowEx\"");
    ASSERT_NE(created, calls.end());
    EXPECT_LT(entered, created) << "WM_CREATE arrives inside CreateWindowEx, whose record comes when it returns";
    EXPECT_NE(std::find(created, calls.end(), "\"SetTimer\""), calls.end());
}

TEST_F(LaunchTest, TheDesktopPictureIsWhatTheScreenShowsBeforeTheProgramStarts) {
    // The picture is smaller than the screen and of one colour, so finding that colour in each
    // pixel shows that the whole screen is covered, however the picture is spread over it.
    gdi::Surface red(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) red.at(x, y) = 0xC00000;
    auto picture = folder.path() / "red.png";
    ASSERT_TRUE(gdi::writePng(red, picture).ok);
    auto shot = folder.path() / "shot.png";

    // "no window" is not a number, so the program returns 3 before it creates its window and the
    // desktop stays visible.
    EXPECT_EQ(launchTiny({"--headless", "--screen=24x16", "--desktop=" + picture.string(),
                          "--screenshot=" + shot.string(), "no window"}),
              3);
    EXPECT_EQ(tiny::commandLine, "no window");
    gdi::Surface screen = readScreenshot(shot);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(screen.at(x, y), 0xC00000u) << "first wrong pixel at " << x << "," << y;

    EXPECT_EQ(launchTiny({"--headless", "--screen=24x16", "--screenshot=" + shot.string(), "none"}), 3);
    gdi::Surface builtin = readScreenshot(shot);
    bool varied = false;
    // Both loops stop at the first pixel that differs from the corner.
    for (int y = 0; y < 16 && !varied; ++y)
        for (int x = 0; x < 24 && !varied; ++x) varied = builtin.at(x, y) != builtin.at(0, 0);
    EXPECT_TRUE(varied) << "the built-in desktop is a picture, not one colour";
}

TEST_F(LaunchTest, MistakesStopWithStatus2BeforeTheProgramStarts) {
    auto badScript = write("bad.txt", "0 move 1 1\n10 wiggle\n");
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    // Rows without a message have their wording left open; they still have to end with status 2,
    // print exactly one line and not start the program.
    const Case cases[] = {
        {{"--frobnicate", "0"}, "zarn4olv: unknown option '--frobnicate' (zarn4olv --help lists the options)\n"},
        {{"--headless", "--input=" + badScript.string(), "0"},
         "zarn4olv: " + badScript.string() + ":2: unknown event 'wiggle' (move, down, up, key, keys or type)\n"},
        {{"--headless", "--desktop=capture", "0"}, "zarn4olv: --desktop=capture needs the window display\n"},
        {{"--headless", "--display=1", "0"}, "zarn4olv: --display is for the window display\n"},
        {{"--headless", "--screen=native", "0"}, "zarn4olv: --screen=native is for a window display\n"},
        {{"--headless", "--root", "/s"}, "zarn4olv: --headless cannot draw into a screen saver's window\n"},
        {{"--headless", "--interval=50", "0"},
         "zarn4olv: the saver's settings (--interval, --lines, --velocity-x, --velocity-y, --intro) are for saving "
         "the screen (/s), not for the configuration dialog\n"},
        {{"--headless", "--desktop=" + (folder.path() / "absent.png").string(), "0"}, ""},
        {{"--headless", "--screenshot=" + (folder.path() / "absent" / "s.png").string(), "0"},
         "zarn4olv: --screenshot: there is no folder " + (folder.path() / "absent").string() + "\n"},
        {{"--headless", "--trace=" + (folder.path() / "absent" / "t.jsonl").string(), "0"}, ""},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        int status = launchTiny(c.words);
        // Both streams are fetched in each pass, since a capture has to be ended before the next
        // row can begin one.
        std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(status, 2) << errors;
        EXPECT_EQ(tiny::commandLine, "(not started)") << errors;
        if (!c.message.empty()) {
            EXPECT_EQ(errors, c.message);
        }
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one line: " << errors;
    }
}

TEST_F(LaunchTest, VersionAndHelpAnswerOnStandardOutput) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(launchTiny({"--version"}), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "zarn4olv " VELQUIN_VERSION " (TINY :A test program)\n");
    ::testing::internal::CaptureStdout();
    // The "0" would be a valid command line for the tiny program, yet --help answers without
    // starting it.
    EXPECT_EQ(launchTiny({"--help", "0"}), 0);
    EXPECT_TRUE(::testing::internal::GetCapturedStdout().starts_with("usage: zarn4olv [platform options]"));
    EXPECT_EQ(tiny::commandLine, "(not started)");
}

TEST(FrameRecorder, FramesAreNumberedFromOne) {
    // The zeros in front make the sorted order of the names the order of the frames, up to 999999.
    EXPECT_EQ(runner::FrameRecorder::frameName(1), "000001.png");
    EXPECT_EQ(runner::FrameRecorder::frameName(123456), "123456.png");
}

// The real executable, as a user starts it, with its settings in a folder of the test's.
ExecutableRun runInFolder(const TemporaryFolder& folder, const std::vector<std::string>& arguments) {
    ExecutableEnvironment environment;
    // Keeps the real settings of whoever runs the tests out of the run.
    environment.variables = {{"VELQUIN_SETTINGS_DIR", folder.path().string()}};
    return runExecutable(arguments, environment);
}

TEST(Executable, AnswersVersionHelpAndMistakes) {
    TemporaryFolder folder;
    auto version = runInFolder(folder, {"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "zarn4olv " VELQUIN_VERSION " (Velquin Zarn 4 Olvet)\n");

    auto help = runInFolder(folder, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("--run-for=MS"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    auto mistake = runInFolder(folder, {"--screen=huge", "/s"});
    EXPECT_EQ(mistake.exitStatus, 2);
    EXPECT_EQ(mistake.out, "");
    EXPECT_NE(mistake.err.find("bad value 'huge' for --screen"), std::string::npos) << mistake.err;
}

// A listening socket named as the Wayland compositor: it tells whether the
// program connected to it.
class CompositorStandIn {
public:
    explicit CompositorStandIn(const std::filesystem::path& path) : path_(path) {
        // Non-blocking, so that connectedTo() can answer "nobody" at once and does not wait for a
        // connection.
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Cuts a path that is too long for the address and does not write past its end.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        listening_ = socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(socket_, 8) == 0;
    }
    ~CompositorStandIn() {
        if (socket_ >= 0) ::close(socket_);
    }
    bool listening() const { return listening_; }
    // True when a connection waits, which is taken.
    bool connectedTo() {
        // The system completes a connection to a listening socket without the accept, so one made
        // by a program that has since ended is still waiting here.
        int connection = ::accept(socket_, nullptr, nullptr);
        if (connection < 0) return false;
        ::close(connection);
        return true;
    }

private:
    std::filesystem::path path_;
    int socket_ = -1;
    bool listening_ = false;
};

TEST(Executable, HelpAndVersionOpenNoDisplayWhereCheckDisplayDoes) {
    TemporaryFolder folder;
    CompositorStandIn compositor(folder.path() / "wayland-test");
    ASSERT_TRUE(compositor.listening());
    ExecutableEnvironment environment;
    // WAYLAND_DISPLAY may be a full path, which leads the program to the test's socket. It has to
    // stay the last entry, because pop_back() below takes it away again.
    environment.variables = {{"VELQUIN_SETTINGS_DIR", folder.path().string()},
                             {"WAYLAND_DISPLAY", (folder.path() / "wayland-test").string()}};
    // Without this an X server on the machine could answer in place of the socket.
    environment.removed = {"DISPLAY"};
    for (const char* option : {"--help", "-h", "--version", "-v"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(runExecutable({option}, environment).exitStatus, 0);
        EXPECT_FALSE(compositor.connectedTo());
    }
    auto check = runExecutable({"--check-display"}, environment);
    EXPECT_EQ(check.exitStatus, 0) << check.err;
    EXPECT_EQ(check.out, "The window display is available here.\n");
    EXPECT_TRUE(compositor.connectedTo()) << "the stand-in sees a program that connects";

    environment.variables.pop_back();
    environment.removed = {"DISPLAY", "WAYLAND_DISPLAY"};
    auto none = runExecutable({"--check-display"}, environment);
    EXPECT_EQ(none.exitStatus, 1);
    EXPECT_EQ(none.out,
              "No display can be reached here (neither DISPLAY nor WAYLAND_DISPLAY is set): a run needs --headless.\n");
}

TEST(Executable, TheSaverRunsHeadlessWithATrace) {
    TemporaryFolder folder;
    auto trace = folder.path() / "trace.jsonl";
    // The run ends by its time limit, which is what status 124 stands for in these tests.
    auto run = runInFolder(folder, {"--headless", "--run-for=1000", "--trace=" + trace.string(), "/s"});
    EXPECT_EQ(run.exitStatus, 124) << run.err;
    EXPECT_EQ(run.out, "") << "the platform writes nothing on standard output";
    std::ifstream lines(trace);
    std::string line;
    bool enteredMain = false, created = false;
    while (std::getline(lines, line)) {
        auto record = velquin::testing::parseJsonObjectLine(line);
        ASSERT_TRUE(record) << line;
        if (record->count("enter") && record->at("enter") == "\"SaverMain\"") enteredMain = true;
        if (record->count("call") && record->at("call") == "\"CreateWindowEx\"") created = true;
    }
    EXPECT_TRUE(enteredMain);
    EXPECT_TRUE(created);
}

// The real executable writing its trace into a pipe that the test stops
// reading once the program has started: the copy then stays in the middle
// of its run, with whatever lock it holds, until the test reads on.
class HeldRun {
public:
    HeldRun(std::vector<std::string> arguments, const std::filesystem::path& runtimeDir) {
        // The child's standard output is the pipe, so the trace goes to the test.
        arguments.insert(arguments.begin(), {VELQUIN_EXECUTABLE, "--trace=/dev/stdout"});
        std::vector<char*> argv;
        for (auto& word : arguments) argv.push_back(word.data());
        // execv() finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        int ends[2];
        if (pipe(ends) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // The pipe becomes the child's standard output. Its two original ends are closed, so
            // the end of the child also ends the pipe.
            dup2(ends[1], 1);
            close(ends[0]);
            close(ends[1]);
            setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
            execv(argv[0], argv.data());
            // Reached only if execv() failed. _exit() skips the exit handlers and buffered output
            // inherited from the test process; the reader then sees the pipe end and started() is
            // false.
            _exit(127);
        }
        // As long as the test held a writing end itself, its reads would not come to an end of
        // file.
        close(ends[1]);
        out_ = ends[0];
        // The lock is taken before the program's entry is called.
        while (read().find("\"SaverMain\"") == std::string::npos && !ended_) {
        }
    }
    ~HeldRun() {
        // A test that stops early leaves the child running, perhaps stuck in a write, so it is
        // killed and reaped here. After finish() has reaped it, the number may belong to another
        // process and must not be signalled.
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    // False when the pipe ended before the program's entry showed up in the trace.
    bool started() const { return !ended_; }
    void signal(int number) const { kill(pid_, number); }
    // Reads the rest of the trace and returns the exit status.
    int finish() {
        while (!ended_) read();
        // The pipe has been read to its end before the wait. In the other order a child stuck on a
        // full pipe would not exit, and both sides would wait for each other.
        int status = 0;
        waited_ = waitpid(pid_, &status, 0) == pid_;
        // A death by signal is told as shells do, 128 plus its number: SIGTERM, 15, gives 143.
        // That keeps it apart from the program's own exit with 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    const std::string& read() {
        char buffer[4096];
        ssize_t got = ::read(out_, buffer, sizeof buffer);
        // Zero means the writing end is closed; an error ends the reading as well, so the loops
        // that call this cannot spin.
        if (got <= 0) ended_ = true;
        // Only the beginning is kept, enough to find the program's entry, while the rest is read
        // and dropped. The limit is tested before the append, so the text can pass it by less than
        // one buffer.
        if (got > 0 && seen_.size() < 65536) seen_.append(buffer, size_t(got));
        return seen_;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool ended_ = false;
    bool waited_ = false;
    std::string seen_;
};

TEST(Executable, HeadlessRunsAreMachinesOfTheirOwnUnlessTheyAskForTheInstanceLock) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        int secondStatus;
        std::string secondErrors;
    } cases[] = {
        {"two headless runs", {}, 124, ""},
        {"with --instance-lock",
         {"--instance-lock"},
         0,
         "zarn4olv: another copy of the program runs, so this one ended at once\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        std::vector<std::string> words = {"--headless", "--settings-dir=" + folder.path().string()};
        words.insert(words.end(), c.options.begin(), c.options.end());
        // Long enough that the trace cannot fit into the pipe.
        std::vector<std::string> first = words;
        first.insert(first.end(), {"--run-for=60000", "/s"});
        // Returns once the first copy has entered its program. Nobody reads the pipe from then on,
        // so that copy is still in its run while the second one starts.
        HeldRun running(first, folder.path());
        ASSERT_TRUE(running.started());

        std::vector<std::string> second = words;
        second.insert(second.end(), {"--run-for=1000", "/s"});
        ExecutableEnvironment environment;
        // The same runtime folder as the first copy gets, so that the two can meet on one lock.
        environment.runtimeDir = folder.path();
        ExecutableRun run = runExecutable(second, environment);
        EXPECT_EQ(run.exitStatus, c.secondStatus) << run.err;
        EXPECT_EQ(run.err, c.secondErrors);
        // Reading on lets the held copy continue; its 124 shows that the second copy did not
        // disturb it.
        EXPECT_EQ(running.finish(), 124) << "the first copy did not run to its end";
    }
}

TEST(Executable, ASignalEndsAHeadlessRunWithStatusZeroAsAWindowRun) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TemporaryFolder folder;
        // Far longer than the test waits: only the signal ends it.
        HeldRun running({"--headless", "--settings-dir=" + folder.path().string(), "--run-for=100000000", "/s"},
                        folder.path());
        ASSERT_TRUE(running.started());
        running.signal(signal);
        // A program killed by the signal would give 128 plus its number, so 0 means that it ended
        // by itself on receiving it.
        EXPECT_EQ(running.finish(), 0);
    }
}

// What a person sees of an option's value, or of the daemon's variable, in a
// message: quoted, every control byte escaped, a long value cut.
TEST(Executable, MessagesQuoteTheValuesTheyWereGivenSoThatNoControlByteReachesTheTerminal) {
    struct Case {
        std::vector<std::string> words;
        std::string daemonWindow;
        std::string shown;
    } cases[] = {
        {{"--lines=5\x1b[2J"}, "", "bad value '5\\x1B[2J' for --lines"},
        {{"--lines", "5\x1b[2J"}, "0x1", "bad value '5\\x1B[2J' for --lines"},
        {{"--intro=\x1b]2;owned\x07"}, "", "bad value '\\x1B]2;owned\\x07' for --intro"},
        {{"--\x1b[31mred"}, "", "unknown option '--\\x1B[31mred'"},
        {{"/s"}, "\x1b[2J", "XSCREENSAVER_WINDOW holds '\\x1B[2J', which is not a window id"},
        {{"--lines=" + std::string(200, '7')}, "", "bad value '" + std::string(40, '7') + "...' for --lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ExecutableEnvironment environment;
        environment.variables = {{"XSCREENSAVER_WINDOW", c.daemonWindow}};
        std::vector<std::string> words = c.words;
        // Goes in front, since a word after /s or a bad option might not be read as intended.
        words.insert(words.begin(), "--headless");
        ExecutableRun run = runExecutable(words, environment);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
        // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
        // control bytes.
        for (char byte : run.err) EXPECT_TRUE(byte == '\n' || uint8_t(byte) >= 0x20) << "a control byte: " << run.err;
    }
}

// An X display number that no server holds now: :99, or the next free one.
std::string displayWithoutServer() {
    // A server leaves a lock file and a socket under its number, and either one rules the number
    // out. With the error code passed in, a path that cannot be examined counts as absent and does
    // not throw.
    for (int number = 99;; ++number) {
        std::error_code ignored;
        if (!std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", ignored) &&
            !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number), ignored))
            return ":" + std::to_string(number);
    }
}

TEST(Executable, WithoutADisplayARunEndsAtOnceWithOneLineThatSaysWhyAndHowToRunHeadless) {
    std::string noServer = displayWithoutServer();
    // The reason names what the environment gives, so that a person sees which display is meant.
    struct Case {
        std::vector<std::pair<std::string, std::string>> variables;
        std::string named;
        bool withoutRuntimeDir = false;
    };
    // The reason must repeat what the environment gave, or say that nothing was given. The last
    // row also takes away XDG_RUNTIME_DIR, without which a bare socket name leads nowhere.
    const Case cases[] = {
        {{{"DISPLAY", noServer}}, "DISPLAY=\"" + noServer + "\""},
        {{{"WAYLAND_DISPLAY", "wayland-nothing"}}, "WAYLAND_DISPLAY=\"wayland-nothing\""},
        {{}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        // Our line alone, naming both, and none of libwayland's own.
        {{{"WAYLAND_DISPLAY", "wayland-1"}},
         "WAYLAND_DISPLAY=\"wayland-1\" names a socket in XDG_RUNTIME_DIR, which is not set",
         true},
    };
    for (const auto& c : cases) {
        for (const char* mode : {"/s", "/c"}) {
            SCOPED_TRACE(std::string(mode) + " with " + c.named);
            TemporaryFolder folder;
            ExecutableEnvironment environment;
            environment.variables = c.variables;
            environment.variables.emplace_back("VELQUIN_SETTINGS_DIR", folder.path().string());
            // The machine's own displays must not leak in. The rows still need the values they
            // set, so a given variable has to win over a removed name.
            environment.removed = {"DISPLAY", "WAYLAND_DISPLAY"};
            if (c.withoutRuntimeDir) environment.removed.push_back("XDG_RUNTIME_DIR");
            auto run = runExecutable({mode}, environment);
            EXPECT_EQ(run.exitStatus, 1) << run.err;
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(run.err.starts_with("zarn4olv: no display can be reached (")) << run.err;
            EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
            // Together with the beginning checked above and the single line break below, this
            // fixes the shape of the whole message around the reason.
            EXPECT_TRUE(run.err.ends_with("); add --headless to run without one\n")) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_FALSE(std::filesystem::exists(folder.path() / "control.ini")) << "the program never started";
        }
    }
}

TEST(Executable, AHeadlessRunThatNothingEndsStopsAfterAMinuteOfVirtualTime) {
    for (const char* mode : {"/s", "/c"}) {
        SCOPED_TRACE(mode);
        TemporaryFolder folder;
        auto trace = folder.path() / "trace.jsonl";
        // No --run-for here, so the launcher's own limit has to end the run.
        auto run = runInFolder(folder, {"--headless", "--trace=" + trace.string(), mode});
        EXPECT_EQ(run.exitStatus, 124) << run.err;
        EXPECT_EQ(run.err,
                  "zarn4olv: the headless run ended after 60 s of virtual time (--run-for=MS sets another end)\n");
        std::ifstream lines(trace);
        // Ends up as the time of the last record that has one.
        uint64_t last = 0;
        for (std::string line; std::getline(lines, line);)
            if (auto record = velquin::testing::parseJsonObjectLine(line); record && record->count("t"))
                last = std::stoull(record->at("t"));
        // The time in the trace is virtual, so 60000 is the limit in milliseconds however long the
        // run really took.
        EXPECT_LE(last, 60000u) << "nothing happens after the end";
        // Only the saver is required to be busy until the end; a dialog that nobody touches may
        // fall silent earlier.
        if (std::string(mode) == "/s") {
            EXPECT_GE(last, 59000u) << "the saver's ticks run up to the end";
        }
    }
    // The help text names the same 60 s as the message above, so a change of the limit has to
    // reach both.
    auto help = runExecutable({"--help"});
    EXPECT_NE(help.out.find("for 60 s unless --run-for says otherwise"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace velquin
