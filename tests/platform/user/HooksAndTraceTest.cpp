/*
 * Checks message filters, modal loops and the trace of window procedure calls. Two filters write
 * their calls to a log that they reach through a global pointer, which the fixture sets for the
 * length of each test. The newer one passes messages to the older through DefHookProc, so the log
 * shows the order and the older one's answer decides the result. The modal loop test uses that
 * answer to hold a message back or let it through to a window, and the last test reads the trace's
 * lines in order.
 */
#include <gtest/gtest.h>

#include "support/UserFixture.h"
#include "user/User.h"

namespace velquin::testing {
namespace {

// Two filters of the program: the newer hands every message on to the
// older through DefHookProc and the address it was given.
struct HookLog {
    std::vector<std::string> calls;
    // The filter that was installed before the newer one, as SetWindowsHook returned it. It has to
    // be set before a message reaches newerFilter, which hands its address to DefHookProc.
    FARPROC newerNext;
    const MSG* seen = nullptr;
    LRESULT olderAnswer = 0;
};
// A filter's parameters have no room for a context of the test's own, so the log is reached from
// here.
HookLog* hookLog = nullptr;

LRESULT CALLBACK olderFilter(short code, WPARAM, LPARAM lParam) {
    hookLog->calls.push_back("older " + std::to_string(code));
    // The lParam is resolved during the call, because the loan of the message ends with it.
    hookLog->seen = static_cast<const MSG*>(FarPointer(lParam));
    return hookLog->olderAnswer;
}

LRESULT CALLBACK newerFilter(short code, WPARAM wParam, LPARAM lParam) {
    hookLog->calls.push_back("newer " + std::to_string(code));
    return DefHookProc(code, wParam, lParam, &hookLog->newerNext);
}

class HooksAndTrace : public UserFixture {
protected:
    HooksAndTrace() { hookLog = &hooks; }
    ~HooksAndTrace() override { hookLog = nullptr; }
    HookLog hooks;
};

TEST_F(HooksAndTrace, TheNewestFilterIsCalledFirstAndHandsOnToTheOneBefore) {
    FARPROC older = MakeProcInstance(olderFilter, HINSTANCE(1));
    FARPROC newer = MakeProcInstance(newerFilter, HINSTANCE(1));
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, older), FARPROC()) << "none was installed before";
    hooks.newerNext = SetWindowsHook(WH_MSGFILTER, newer);
    EXPECT_EQ(hooks.newerNext, older);

    MSG message{HWND(0x0100), WM_KEYDOWN, VK_F1, 7, 55, {3, 4}};
    hooks.olderAnswer = 1;
    // The older filter's 1 comes back through DefHookProc and the newer filter.
    EXPECT_EQ(platform().user().callMessageFilter(MSGF_DIALOGBOX, message), 1);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"newer 0", "older 0"}));
    EXPECT_EQ(hooks.seen, &message) << "FarPointer resolves the lent lParam to the loop's record";

    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, newer));
    // The first call has already removed it, so there is nothing left to remove.
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, newer));
    hooks.calls.clear();
    hooks.olderAnswer = 0;
    EXPECT_EQ(platform().user().callMessageFilter(MSGF_MESSAGEBOX, message), 0);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"older 1"}));
    EXPECT_EQ(DefHookProc(0, 0, 0, &hooks.newerNext), 0) << "the filter named is gone";
    FARPROC none;
    EXPECT_EQ(DefHookProc(0, 0, 0, &none), 0);

    EXPECT_EQ(SetWindowsHook(-3, older), FARPROC(0xFFFFFFFF)) << "only WH_MSGFILTER";
    EXPECT_EQ(FarPointer(0x00470000), nullptr) << "nothing is on loan outside a call";
}

TEST_F(HooksAndTrace, AModalLoopSkipsWhatAFilterHandledAndLeavesOnQuit) {
    FARPROC older = MakeProcInstance(olderFilter, HINSTANCE(1));
    SetWindowsHook(WH_MSGFILTER, older);
    HWND window = topLevel(recordingClass(), {0, 0, 10, 10});
    pumpUntilIdle();
    // Drops the messages from creating the window, so the log holds just what the loop delivers.
    log.clear();
    hooks.olderAnswer = 1;
    PostMessage(window, WM_USER, 0, 0);
    int taken = 0;
    platform().user().runModalLoop(
        MSGF_DIALOGBOX, [&] { return taken++ < 1; }, nullptr);
    EXPECT_EQ(describe(messagesOf(window)), "") << "the filter handled it";

    hooks.olderAnswer = 0;
    PostMessage(window, WM_USER, 0, 0);
    // The condition below is constantly true, so the quit message is what ends the loop, and false
    // tells the caller so. The WM_USER posted before it is still delivered first.
    PostQuitMessage(5);
    bool ended = platform().user().runModalLoop(
        MSGF_DIALOGBOX, [] { return true; }, nullptr);
    EXPECT_FALSE(ended);
    EXPECT_EQ(describe(messagesOf(window)), describe({WM_USER}));
    MSG quit{};
    // GetMessage gives 0 for WM_QUIT, whose wParam carries the exit code 5.
    EXPECT_FALSE(GetMessage(&quit, HWND(), 0, 0)) << "the quit message is there again for the loop outside";
    EXPECT_EQ(quit.wParam, 5);
}

TEST_F(HooksAndTrace, ProcedureCallsAreRecordedAroundTheCallThatCausedThem) {
    HWND window = topLevel(recordingClass(), {0, 0, 10, 10});
    pumpUntilIdle();
    Tracer& trace = platform().trace();
    trace.clearLines();
    SendMessage(window, WM_USER, 1, 2);
    POINT p;
    GetCursorPos(&p);
    const auto& lines = trace.lines();
    // Enter, the DefWindowProc inside, leave, then SendMessage and GetCursorPos. A call's line
    // holds its result, so SendMessage is written after the procedure it ran.
    ASSERT_EQ(lines.size(), 5u);
    std::string w = std::to_string(window.value);
    EXPECT_NE(lines[0].find("\"enter\":"), std::string::npos) << lines[0];
    // WM_USER is 0x0400, which is 1024 in decimal.
    EXPECT_NE(lines[0].find("\"args\":[" + w + ",1024,1,2]"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"call\":\"DefWindowProc\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"leave\":"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("\"call\":\"SendMessage\",\"args\":[" + w + ",1024,1,2],\"result\":0"), std::string::npos)
        << lines[3];
    // The point is returned through the pointer, so the argument is recorded as null and the
    // coordinates stand under "out".
    EXPECT_NE(lines[4].find("\"call\":\"GetCursorPos\",\"args\":[null],\"result\":null,\"out\":[32,24]"),
              std::string::npos)
        << lines[4];
}

}  // namespace
}  // namespace velquin::testing
