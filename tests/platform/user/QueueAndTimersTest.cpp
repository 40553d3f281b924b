/*
 * Checks what GetMessage returns and when, on a display whose time is virtual. A wait moves that
 * time straight to the next event or tick, so intervals can be compared exactly and a long run
 * costs little. advanceTo stands for a program that was busy and took no messages meanwhile. Where
 * a run has to end, the wait throws RunStopped with the exit status, which the tests catch.
 */
#include <gtest/gtest.h>

#include "support/UserFixture.h"
#include "user/MessageLoop.h"
#include "user/User.h"

namespace velquin::testing {
namespace {

class QueueAndTimers : public UserFixture {
protected:
    // A window that has the focus and lies away from the pointer, painted once.
    HWND quietWindow() {
        HWND window = topLevel(recordingClass(), {0, 0, 10, 10});
        pumpUntilIdle();
        log.clear();
        return window;
    }
    // Drops the result of GetMessage, so WM_QUIT looks like any other message here; the quit test
    // calls GetMessage itself.
    MSG take() {
        MSG message{};
        GetMessage(&message, HWND(), 0, 0);
        return message;
    }
};

TEST_F(QueueAndTimers, PostedFirstThenInputThenPaintThenTimer) {
    HWND window = quietWindow();
    // Everything is ready before the first take: the tick was due at 10, the key at 0, and the
    // time is 50. The posted message is added last and still has to come first, so the order of
    // arrival does not decide.
    SetTimer(window, 7, 10, nullptr);
    InvalidateRect(window, nullptr, FALSE);
    display().schedule(0, keyEvent(VK_F2, true));
    display().advanceTo(50);
    PostMessage(window, WM_USER, 1, 2);

    std::vector<UINT> order;
    for (int i = 0; i < 4; ++i) {
        MSG message = take();
        order.push_back(message.message);
        // Dispatching WM_PAINT lets the window validate itself; left undispatched, the same paint
        // would be offered again and the timer never reached.
        DispatchMessage(&message);
    }
    EXPECT_EQ(describe(order), describe({WM_USER, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
    EXPECT_TRUE(platform().user().loop().nothingWaiting());
}

class OneVirtualSecond : public UserFixture {
protected:
    // The limit has to be in the configuration before the base class is constructed, so a lambda
    // called on the spot builds it.
    OneVirtualSecond()
        : UserFixture({64, 48}, [] {
              PlatformConfig config;
              config.runForMs = 1000;
              return config;
          }()) {}
};

TEST_F(OneVirtualSecond, TheRunEndsWith124WhenItsTimeIsOver) {
    HWND window = topLevel(recordingClass(), {0, 0, 10, 10});
    ASSERT_EQ(SetTimer(window, 200, 55, nullptr), 200);
    int framesAsked = 0;
    platform().user().afterTimerDispatched = [&] { ++framesAsked; };
    std::vector<DWORD> ticks;
    int exitStatus = 0;
    MSG message{};
    // The end of the time does not show as a false result of GetMessage: the exception leaves the
    // loop from inside the wait.
    try {
        while (GetMessage(&message, HWND(), 0, 0)) {
            if (message.message == WM_TIMER) ticks.push_back(message.time);
            DispatchMessage(&message);
        }
    } catch (const RunStopped& stopped) {
        exitStatus = stopped.exitStatus;
    }
    EXPECT_EQ(exitStatus, 124);
    // The last tick is at 18 * 55 = 990 and the next would be at 1045, so the final wait is cut
    // off at the limit itself.
    EXPECT_EQ(display().now(), 1000u);
    ASSERT_EQ(ticks.size(), 18u);
    // Each tick lies on an exact multiple of the interval, so no delay builds up from one to the
    // next.
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], (i + 1) * 55) << i;
    EXPECT_EQ(framesAsked, 18);
    EXPECT_GT(display().framesPresented(), 0) << "the screen is presented before a wait";
}

class EachInterval : public UserFixture {};

TEST_F(EachInterval, TicksOverOneVirtualSecond) {
    // Counted on a loop of our own that stops at one virtual second.
    struct Case {
        UINT interval;
        size_t ticks;
    };
    // Intervals below 10 ms count as 10, so 0, 9 and 10 all give 1000 / 10 = 100 ticks. For 333
    // the third tick is at 999, and for 55 the eighteenth at 990.
    const Case cases[] = {{55, 18}, {0, 100}, {9, 100}, {10, 100}, {333, 3}};
    HWND window = topLevel(recordingClass(), {0, 0, 10, 10});
    pumpUntilIdle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        uint64_t start = display().now();
        SetTimer(window, 200, c.interval, nullptr);
        size_t ticks = 0;
        for (;;) {
            MSG message = pumpOne();
            if (message.message != WM_TIMER) continue;
            // A tick exactly 1000 ms after the start still counts, which makes the hundredth of
            // the 10 ms cases part of the sum. The first later one only ends the round.
            if (message.time > start + 1000) break;
            ++ticks;
        }
        // The next case uses the same window and number, so its timer must not meet ticks of this
        // one.
        KillTimer(window, 200);
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST_F(QueueAndTimers, ATimerIsAFlagNotACounterAndKillTimerTakesItsPendingTick) {
    HWND window = quietWindow();
    SetTimer(window, 1, 10, nullptr);
    display().advanceTo(100);  // the program was busy for ten intervals
    MSG first = take();
    EXPECT_EQ(first.message, WM_TIMER);
    EXPECT_EQ(first.wParam, 1);
    EXPECT_TRUE(platform().user().loop().nothingWaiting()) << "missed ticks do not pile up";
    // Nothing is waiting, so this take moves the time on from 100 to the next multiple of the
    // interval, 110.
    MSG second = take();
    EXPECT_EQ(second.message, WM_TIMER);
    EXPECT_EQ(second.time, 110u);

    display().advanceTo(200);
    EXPECT_FALSE(platform().user().loop().nothingWaiting());
    EXPECT_TRUE(KillTimer(window, 1));
    EXPECT_TRUE(platform().user().loop().nothingWaiting()) << "KillTimer removes the tick not yet taken";
    EXPECT_FALSE(KillTimer(window, 1));
}

TEST_F(QueueAndTimers, TicksReachTheWindowWhileANestedLoopRuns) {
    HWND window = quietWindow();
    SetTimer(window, 200, 55, nullptr);
    int ticksInside = 0;
    // Dispatching a tick in the inner loop enters this same function again, one level deeper;
    // ticksInside is captured by reference, so the outer level sees the count and ends its loop.
    answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER) ++ticksInside;
        if (message != WM_USER) return std::nullopt;
        // A modal loop of the program's own, as a dialog box runs one.
        MSG inner{};
        while (ticksInside < 3 && GetMessage(&inner, HWND(), 0, 0)) DispatchMessage(&inner);
        return 0;
    };
    PostMessage(window, WM_USER, 0, 0);
    pumpOne();
    EXPECT_EQ(ticksInside, 3);
    // The third tick of 55 ms falls at 165, and the nested loop takes no further message after it.
    EXPECT_EQ(display().now(), 165u);
}

TEST_F(QueueAndTimers, AFilteredWaitSkipsTheTimersOfOtherWindows) {
    HWND window = quietWindow();
    HWND other = topLevel(recordingClass(), {20, 0, 30, 10});
    pumpUntilIdle();
    SetTimer(other, 1, 10, nullptr);
    SetTimer(window, 2, 300, nullptr);
    MSG message{};
    // The other window's timer falls due at 10 and many times after, but the filter on window
    // passes over it and the wait goes on until 300.
    ASSERT_TRUE(GetMessage(&message, window, 0, 0));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.wParam, 2);
    EXPECT_EQ(display().now(), 300u);
}

TEST_F(QueueAndTimers, QuitEndsTheLoopWithItsCode) {
    quietWindow();
    PostQuitMessage(3);
    MSG message{};
    // GetMessage returns false for WM_QUIT but still fills in the message, with the code from
    // PostQuitMessage in wParam.
    EXPECT_FALSE(GetMessage(&message, HWND(), 0, 0));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3);
}

// A forced end: the run stops with 0 where the shutdown is taken, and no
// window hears of it, neither then nor while the platform unwinds.
TEST_F(QueueAndTimers, AShutdownEndsTheRunAtOnceWithoutAWordToTheWindows) {
    const char* windowClass = recordingClass();
    HWND first = topLevel(windowClass, {0, 0, 10, 10});
    HWND second = topLevel(windowClass, {10, 0, 20, 10});
    pumpUntilIdle();
    log.clear();
    InputEvent shutdown;
    shutdown.kind = InputEvent::Kind::Shutdown;
    display().schedule(display().now() + 5, shutdown);
    // Optional, so that a run that never stopped is told apart from one that stopped with status
    // 0.
    std::optional<int> exitStatus;
    try {
        take();
    } catch (const RunStopped& stopped) {
        exitStatus = stopped.exitStatus;
    }
    EXPECT_EQ(exitStatus, std::optional<int>(0));
    // Both calls would normally send messages to the windows; after the end neither may reach a
    // window procedure.
    DestroyWindow(first);
    SendMessage(second, WM_CLOSE, 0, 0);
    EXPECT_EQ(describe(messages()), "") << "a window heard a message after the end";
}

TEST_F(QueueAndTimers, AWaitThatCanNeverEndOrALostDisplayStopsTheRunWithAMessage) {
    struct Case {
        const char* name;
        // Without a value nothing is scheduled, and with no timer set either, the wait has nothing
        // that could end it.
        std::optional<InputEvent::Kind> event;
        int exitStatus;
    };
    const Case cases[] = {{"no input left and no timer", std::nullopt, 124},
                          {"the display lost", InputEvent::Kind::DisplayLost, 1}};
    quietWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.event) {
            InputEvent event;
            event.kind = *c.event;
            display().schedule(display().now() + 3, event);
        }
        ::testing::internal::CaptureStderr();
        try {
            take();
            ADD_FAILURE() << "GetMessage returned with nothing to return";
        } catch (const RunStopped& stopped) {
            EXPECT_EQ(stopped.exitStatus, c.exitStatus);
        }
        EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(QueueAndTimers, RegisteredMessagesAreOneNumberPerTextWithoutRegardToCase) {
    UINT abc = RegisterWindowMessage("Abc");
    EXPECT_GE(abc, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("aBC"), abc);
    UINT other = RegisterWindowMessage("Screen Saver.Velquin Zar4 Olv");
    EXPECT_GE(other, 0xC000);
    EXPECT_NE(other, abc);
    // The count starts when the fault is added: the three registrations above do not use it up,
    // and the next call is the one that fails.
    platform().faults().add({"RegisterWindowMessage", 1});
    platform().faults().add({"SetTimer", 1});
    EXPECT_EQ(RegisterWindowMessage("Abc"), 0);
    EXPECT_EQ(RegisterWindowMessage("Abc"), abc) << "only the first call was made to fail";
    HWND window = quietWindow();
    // A failed SetTimer returns 0 and a successful one the timer's number, so the second call
    // shows that the fault is spent.
    EXPECT_EQ(SetTimer(window, 200, 55, nullptr), 0);
    EXPECT_EQ(SetTimer(window, 200, 55, nullptr), 200);
}

}  // namespace
}  // namespace velquin::testing
