// The saver window: its size and style, the erase it leaves undone, its
// default handling after its own work, and the messages the default
// handling refuses. Run in a task of a fresh platform.
#include <gtest/gtest.h>

#include "animation/SaverWindow.h"
#include "gdi/Surface.h"
#include "host/SaverDefaultProc.h"
#include "host/SaverMain.h"
#include "resources/Module.h"
#include "saver/SaverTestSupport.h"
#include "settings/SettingsStore.h"

namespace saver::testing {
namespace {

// The steps of start-up that come before the saver window.
void startUp(HINSTANCE instance) {
    appInstance = instance;
    // The settings' section in control.ini is appName, and WM_CREATE reads the settings, so this
    // text has to be there before CreateSaverWindow runs. The seven strings that WM_CREATE loads
    // come after it.
    LoadString(instance, 1007, SaverStrings.appName, sizeof SaverStrings.appName);
}

// A pattern for the desktop, so that "left as it was" and "black" differ.
uint32_t desktopPattern(int x, int y) { return 0x204060u + uint32_t((x * 7 + y * 13) % 64) * 0x010101u; }

// The pattern's sum cannot carry from one colour byte into the next: the added term is at most 63,
// so 0x204060 grows to 0x5F7F9F at most, and (1, 0) gives 0x274767. No pixel is black, so a
// blackened one is found.
void paintDesktop(velquin::Platform& platform) {
    auto& screen = platform.screen();
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) screen.at(x, y) = desktopPattern(x, y);
}

TEST(SaverWindow, CoversTheWholeScreenTopmostWithoutCaption) {
    SaverTask task({320, 200});
    RECT windowRect = {}, clientRect = {};
    LONG style = 0;
    task.run([&](HINSTANCE instance, HINSTANCE previous, LPSTR) -> WORD {
        startUp(instance);
        if (!CreateSaverWindow(instance, previous)) return 9;
        GetWindowRect(saverWindow, &windowRect);
        GetClientRect(saverWindow, &clientRect);
        style = GetWindowLong(saverWindow, GWL_STYLE);
        return 0;
    });
    EXPECT_EQ(windowRect.left, 0);
    EXPECT_EQ(windowRect.top, 0);
    EXPECT_EQ(windowRect.right, 320);
    EXPECT_EQ(windowRect.bottom, 200);
    EXPECT_EQ(clientRect.right, 320);
    EXPECT_EQ(clientRect.bottom, 200);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; comparing with 0 demands that neither is
    // set.
    EXPECT_EQ(DWORD(style) & WS_CAPTION, 0u);
    EXPECT_EQ(DWORD(style) & (WS_POPUP | WS_VISIBLE), WS_POPUP | WS_VISIBLE);

    auto trace = task.trace();
    auto creates = callsNamed(trace, "CreateWindowEx");
    ASSERT_EQ(creates.size(), 1u);
    auto args = listItems(creates[0].args);
    ASSERT_EQ(args.size(), 12u) << creates[0].raw;
    EXPECT_EQ(args[0], std::to_string(WS_EX_TOPMOST));
    EXPECT_EQ(args[1], "\"WindowsScreenSaverClass\"");
    EXPECT_EQ(args[2], "\"\"");
    EXPECT_EQ(args[3], std::to_string(WS_POPUP | WS_VISIBLE));
    // Items 4 to 9 are x, y, width, height, parent and menu. The last two, the instance and the
    // creation parameter, are not compared.
    EXPECT_EQ(std::vector<std::string>(args.begin() + 4, args.begin() + 10),
              (std::vector<std::string>{"0", "0", "320", "200", "0", "0"}));
    // The size is read just before the window is made, width first.
    auto before = callsBefore(trace, findCall(trace, "CreateWindowEx"), 3);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0].name, "RegisterClass");
    EXPECT_EQ(before[1].name + before[1].args, "GetSystemMetrics[0]");
    EXPECT_EQ(before[2].name + before[2].args, "GetSystemMetrics[1]");
}

TEST(SaverWindow, LeavesTheFirstEraseUndoneAndBlackensLaterOnes) {
    SaverTask task({32, 32});
    paintDesktop(task.platform());
    std::string afterFirstErase, afterSecondErase;
    LRESULT secondResult = -1;
    task.run([&](HINSTANCE instance, HINSTANCE previous, LPSTR) -> WORD {
        startUp(instance);
        if (!CreateSaverWindow(instance, previous)) return 9;
        MSG message;
        // Paint comes before the timer in the queue, so no tick draws first.
        while (!firstEraseDone && GetMessage(&message, nullptr, 0, 0)) {
            // A timer message leaves the loop undispatched. If the erase has not come by then, the
            // check of firstEraseDone fails instead of the test waiting on.
            if (message.message == WM_TIMER) break;
            DispatchMessage(&message);
        }
        EXPECT_TRUE(firstEraseDone);
        afterFirstErase = firstWrongPixel(task.platform().screen(), {0, 0, 32, 32}, desktopPattern);
        // Keeps the first erase out of the trace, so the WM_ERASEBKGND looked up below is the one
        // sent by hand.
        task.clearTrace();
        HDC dc = GetDC(saverWindow);
        secondResult = SendMessage(saverWindow, WM_ERASEBKGND, dc.value, 0);
        ReleaseDC(saverWindow, dc);
        afterSecondErase = firstWrongPixel(task.platform().screen(), {0, 0, 32, 32}, [](int, int) { return 0u; });
        return 0;
    });
    EXPECT_EQ(afterFirstErase, "");
    EXPECT_EQ(afterSecondErase, "");
    // The procedure answers 0 although it has filled the window; the starting value of -1 shows
    // that the answer came from the message.
    EXPECT_EQ(secondResult, 0);
    auto trace = task.trace();
    int erase = findEnter(trace, "SCREENSAVERPROC", WM_ERASEBKGND);
    ASSERT_GE(erase, 0);
    auto handled = procedureCall(trace, erase);
    // The full list also shows that this erase does not go on to DefWindowProc.
    EXPECT_EQ(namesOf(handled.calls), (std::vector<std::string>{"GetClientRect", "GetStockObject", "FillRect"}));
}

// The calls each message makes before it goes to the default handling,
// whose result it returns.
TEST(SaverWindow, CreateTimerAndDestroyReachTheDefaultHandlingAfterTheirOwnWork) {
    SaverTask task;
    // The timer's interval is 100, so ticks fall before the key at 250. The key then wakes the
    // unprotected saver, whose close brings the WM_DESTROY looked up below.
    task.display().schedule(250, {velquin::InputEvent::Kind::KeyDown, 0, 0, velquin::MouseButton::Left, 'A'});
    int status = task.run([](HINSTANCE instance, HINSTANCE previous, LPSTR commandLine) -> WORD {
        return SaverMain(instance, previous, commandLine, SW_SHOWNORMAL);
    });
    EXPECT_EQ(status, 0);
    auto trace = task.trace();

    int create = findEnter(trace, "SCREENSAVERPROC", WM_CREATE);
    ASSERT_GE(create, 0);
    auto created = procedureCall(trace, create);
    auto names = namesOf(created.calls);
    // Seven strings, seven settings and SetTimer make 15; with the closing DefWindowProc, 17 calls
    // mean at least one more in between. The bound also keeps the iterators and names[14] in
    // range.
    ASSERT_GE(names.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7), std::vector<std::string>(7, "LoadString"));
    EXPECT_EQ(std::vector<std::string>(names.begin() + 7, names.begin() + 14),
              std::vector<std::string>(7, "GetPrivateProfileInt"));
    EXPECT_EQ(names[14], "SetTimer");
    // Item 1 is the timer's id and item 2 its interval, here the default of Speed because no
    // control.ini was written.
    EXPECT_EQ(listItems(created.calls[14].args)[1], "200");
    EXPECT_EQ(listItems(created.calls[14].args)[2], "100");
    EXPECT_EQ(names.back(), "DefWindowProc");
    EXPECT_EQ(created.result, created.calls.back().result);

    int timer = findEnter(trace, "SCREENSAVERPROC", WM_TIMER);
    ASSERT_GE(timer, 0);
    auto ticked = procedureCall(trace, timer);
    ASSERT_FALSE(ticked.calls.empty());
    EXPECT_EQ(ticked.calls.back().name, "DefWindowProc");
    EXPECT_EQ(listItems(ticked.calls.back().args)[1], std::to_string(WM_TIMER));

    int destroy = findEnter(trace, "SCREENSAVERPROC", WM_DESTROY);
    ASSERT_GE(destroy, 0);
    auto destroyed = procedureCall(trace, destroy);
    EXPECT_EQ(namesOf(destroyed.calls), (std::vector<std::string>{"KillTimer", "PostQuitMessage", "DefWindowProc"}));
    // The text from the last comma on is the last argument: the timer killed has the id 200 that
    // SetTimer was given.
    EXPECT_EQ(destroyed.calls[0].args.substr(destroyed.calls[0].args.rfind(',')), ",200]");
}

struct RefusedMessage {
    const char* what;
    UINT message;
    WPARAM wParam;
    bool afterWakeUp;  // a successful wake-up has run before
    bool reachesDefault;
};

// The second and third rows, and the fifth and sixth, differ in afterWakeUp alone: a successful
// check lifts the refusal of deactivation but not that of SC_CLOSE.
const RefusedMessage refusedMessages[] = {
    {"SC_SCREENSAVE is refused", WM_SYSCOMMAND, SC_SCREENSAVE, false, false},
    {"SC_CLOSE is refused", WM_SYSCOMMAND, SC_CLOSE, false, false},
    {"SC_CLOSE is refused after a wake-up too", WM_SYSCOMMAND, SC_CLOSE, true, false},
    {"another system command goes on", WM_SYSCOMMAND, SC_TASKLIST, false, true},
    {"losing activation is refused while no check runs", WM_NCACTIVATE, 0, false, false},
    {"after a successful check it goes on", WM_NCACTIVATE, 0, true, true},
    {"gaining activation goes on", WM_NCACTIVATE, 1, false, true},
    {"a key after a successful check is swallowed", WM_KEYDOWN, 'A', true, false},
};

TEST(SaverDefaultProc, RefusesWhatMustNotEndOrDeactivateTheSaver) {
    for (const auto& c : refusedMessages) {
        SCOPED_TRACE(c.what);
        SaverTask task;
        LRESULT result = -1;
        BOOL stillThere = FALSE;
        task.run([&](HINSTANCE instance, HINSTANCE previous, LPSTR) -> WORD {
            startUp(instance);
            if (!CreateSaverWindow(instance, previous)) return 9;
            // With no password protection the key's check succeeds and posts WM_CLOSE. No message
            // loop runs here, so the close stays in the queue and the window is still there for
            // the next message.
            if (c.afterWakeUp) SendMessage(saverWindow, WM_KEYDOWN, 'Q', 0);
            // In the last row the message under test is itself a WM_KEYDOWN; clearing keeps the
            // wake-up's 'Q' out of the lookup.
            task.clearTrace();
            result = SendMessage(saverWindow, c.message, c.wParam, 0);
            stillThere = IsWindow(saverWindow);
            return 0;
        });
        auto trace = task.trace();
        int enter = findEnter(trace, "SCREENSAVERPROC", c.message);
        ASSERT_GE(enter, 0);
        auto handled = procedureCall(trace, enter);
        EXPECT_EQ(countCalls(handled.calls, "DefWindowProc"), c.reachesDefault ? 1 : 0);
        // Where the message goes on, the result is the default handling's own, so only refusals
        // are held to 0.
        if (!c.reachesDefault) {
            EXPECT_EQ(result, 0);
        }
        EXPECT_TRUE(stillThere);
    }
}

TEST(SaverDefaultProc, TheFirstMovementTestOnlyTakesTheBaseline) {
    SaverTask task;
    std::vector<int> closesAfterMove;
    task.run([&](HINSTANCE instance, HINSTANCE previous, LPSTR) -> WORD {
        startUp(instance);
        if (!CreateSaverWindow(instance, previous)) return 9;
        task.clearTrace();
        // The lParam stays (1, 1) while the cursor moves, so the distance must come from the
        // cursor's position. 600 becomes the baseline, 603 is 3 away and stays, 604 is 4 away and
        // posts the close.
        for (POINT p : {POINT{600, 400}, POINT{603, 400}, POINT{604, 400}}) {
            SetCursorPos(p.x, p.y);
            SendMessage(saverWindow, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
            // The trace is not cleared between moves, so each entry is a running total: 0, 0, 1
            // means a single post, at the third move.
            closesAfterMove.push_back(countCalls(task.trace(), "PostMessage"));
        }
        return 0;
    });
    EXPECT_EQ(closesAfterMove, (std::vector<int>{0, 0, 1}));
    // The baseline does not follow the smaller movement to 603; otherwise 604 would be 1 away and
    // slow creeping would go unnoticed.
    EXPECT_EQ(cursorBaseline.x, 600);
    EXPECT_EQ(cursorBaseline.y, 400);
    auto posts = callsNamed(task.trace(), "PostMessage");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(listItems(posts[0].args)[1], std::to_string(WM_CLOSE));
}

}  // namespace
}  // namespace saver::testing
