/*
 * Follows windows from creation to destruction and checks the order of messages, the data they
 * hold and the handles they get. Messages sent within a call are kept apart from those that come
 * through the queue by reading and clearing log before pumping. The answer hook lets a window
 * refuse its own creation, and faults make registration or creation fail on request. Geometry is
 * checked on the screen and in the client area, with a child inside a popup that moves.
 */
#include <set>

#include <gtest/gtest.h>

#include "support/UserFixture.h"

namespace velquin::testing {
namespace {

class WindowLifecycle : public UserFixture {};

TEST_F(WindowLifecycle, CreationSendsItsMessagesInsideTheCallAndQueuesThePaint) {
    struct Case {
        const char* name;
        Rect rect;
        DWORD style;
        // Without a value the message goes to the default handling, which lets the creation go on.
        std::optional<LRESULT> ncCreateAnswer;
        std::optional<LRESULT> createAnswer;
        std::vector<UINT> insideTheCall;
        std::vector<UINT> throughTheQueue;
    };
    const std::vector<UINT> shown = {WM_NCCREATE,    WM_CREATE,     WM_SIZE,     WM_MOVE,    WM_SHOWWINDOW,
                                     WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS};
    // The pointer rests in the centre of the screen, so a window over the whole screen gets
    // pointer messages and one of 10 by 10 in the corner does not. A hidden window gets neither
    // activation nor paint. Refusing WM_CREATE with -1 still brings WM_DESTROY, while refusing
    // WM_NCCREATE with 0 leads straight to WM_NCDESTROY.
    const Case cases[] = {
        {"visible under the pointer",
         {0, 0, 64, 48},
         WS_POPUP | WS_VISIBLE,
         {},
         {},
         shown,
         {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_PAINT, WM_ERASEBKGND}},
        {"visible away from the pointer",
         {0, 0, 10, 10},
         WS_POPUP | WS_VISIBLE,
         {},
         {},
         shown,
         {WM_PAINT, WM_ERASEBKGND}},
        {"hidden", {0, 0, 64, 48}, WS_POPUP, {}, {}, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}, {}},
        {"refused by WM_CREATE",
         {0, 0, 64, 48},
         WS_POPUP | WS_VISIBLE,
         {},
         LRESULT(-1),
         {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY},
         {}},
        {"refused by WM_NCCREATE",
         {0, 0, 64, 48},
         WS_POPUP | WS_VISIBLE,
         LRESULT(0),
         {},
         {WM_NCCREATE, WM_NCDESTROY},
         {}},
    };
    const char* windowClass = recordingClass();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_NCCREATE) return c.ncCreateAnswer;
            if (message == WM_CREATE) return c.createAnswer;
            return std::nullopt;
        };
        log.clear();
        HWND window = topLevel(windowClass, c.rect, c.style);
        // A list that ends in WM_NCDESTROY means the creation was refused, and CreateWindowEx must
        // then return a null handle.
        EXPECT_EQ(bool(window), !c.insideTheCall.empty() && c.insideTheCall.back() != WM_NCDESTROY);
        EXPECT_EQ(describe(messages()), describe(c.insideTheCall));
        // Splits the two lists: what was recorded so far was sent inside the call, what follows
        // comes from pumping the queue.
        log.clear();
        pumpUntilIdle();
        EXPECT_EQ(describe(messages()), describe(c.throughTheQueue));
        if (window) DestroyWindow(window);
        // Leaves no message in the queue that the next case could take for its own.
        pumpUntilIdle();
    }
}

TEST_F(WindowLifecycle, DestructionDeactivatesThenDestroysTheChildrenInsideTheParent) {
    const char* windowClass = recordingClass();
    HWND parent = topLevel(windowClass, {0, 0, 40, 40});
    HWND first = child(windowClass, parent, {0, 0, 10, 10}, 1);
    HWND grandchild = child(windowClass, first, {0, 0, 5, 5}, 3);
    HWND second = child(windowClass, parent, {10, 0, 20, 10}, 2);
    pumpUntilIdle();
    log.clear();

    ASSERT_TRUE(DestroyWindow(parent));
    // Children come out topmost first, as the later one lies on top.
    std::vector<std::pair<HWND, UINT>> expected = {
        {parent, WM_NCACTIVATE},  {parent, WM_ACTIVATE},      {parent, WM_ACTIVATEAPP}, {parent, WM_KILLFOCUS},
        {parent, WM_DESTROY},     {second, WM_DESTROY},       {second, WM_NCDESTROY},   {first, WM_DESTROY},
        {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {first, WM_NCDESTROY},    {parent, WM_NCDESTROY},
    };
    // Guards the loop, which indexes log by the length of expected.
    ASSERT_EQ(log.size(), expected.size()) << describe(messages());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log[i].window, expected[i].first) << i;
        EXPECT_EQ(messageName(log[i].message), messageName(expected[i].second)) << i;
    }
    for (HWND gone : {parent, first, second, grandchild}) EXPECT_FALSE(IsWindow(gone));
    EXPECT_EQ(GetActiveWindow(), HWND());
    EXPECT_EQ(GetFocus(), HWND());
    // The handle no longer names a window, so a second destruction reports failure.
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WindowLifecycle, CloseDestroysUnlessTheSystemMenuGreysIt) {
    const char* windowClass = recordingClass();
    HWND plain = topLevel(windowClass, {0, 0, 20, 20});
    HWND guarded = topLevel(windowClass, {20, 0, 40, 20}, WS_POPUP | WS_SYSMENU | WS_VISIBLE);
    pumpUntilIdle();
    EXPECT_EQ(GetSystemMenu(plain, FALSE), HMENU()) << "no WS_SYSMENU, no system menu";
    HMENU menu = GetSystemMenu(guarded, FALSE);
    ASSERT_TRUE(menu);
    // EnableMenuItem returns the state before the change, so MF_ENABLED shows that the entry was
    // not grey to begin with.
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);

    SendMessage(guarded, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(guarded));
    // TRUE puts the system menu back to its default state, which makes SC_CLOSE available again
    // for the next message.
    GetSystemMenu(guarded, TRUE);
    SendMessage(guarded, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(guarded));

    log.clear();
    PostMessage(plain, WM_CLOSE, 0, 0);
    pumpUntilIdle();
    EXPECT_FALSE(IsWindow(plain));
    auto received = messagesOf(plain);
    ASSERT_FALSE(received.empty());
    // Only the ends are fixed: the window hears WM_CLOSE first and WM_NCDESTROY last, with its
    // deactivation and destruction in between.
    EXPECT_EQ(received.front(), WM_CLOSE);
    EXPECT_EQ(received.back(), WM_NCDESTROY);
}

TEST_F(WindowLifecycle, WindowDataAndGeometry) {
    const char* windowClass = recordingClass();
    HWND owner = topLevel(windowClass, {0, 0, 64, 48});
    // CreateWindowEx takes position and size, so this popup covers {5, 6, 25, 16}; the Rect given
    // to child holds edges, relative to the popup.
    HWND popup = CreateWindowEx(0, windowClass, "Titel \xC4", WS_POPUP | WS_VISIBLE, 5, 6, 20, 10, owner, HMENU(),
                                HINSTANCE(7), nullptr);
    HWND control = child(windowClass, popup, {2, 3, 12, 8}, 42);
    ASSERT_TRUE(control);

    EXPECT_EQ(GetWindowWord(popup, GWW_HINSTANCE), 7);
    EXPECT_EQ(GetWindowWord(popup, GWW_HWNDPARENT), owner.value) << "a popup's owner";
    EXPECT_EQ(GetWindowWord(control, GWW_HWNDPARENT), popup.value);
    EXPECT_EQ(GetWindowWord(control, GWW_ID), 42);
    EXPECT_EQ(GetParent(control), popup);
    EXPECT_EQ(DWORD(GetWindowLong(control, GWL_STYLE)), WS_CHILD | WS_VISIBLE);

    RECT r;
    GetWindowRect(control, &r);
    // The popup's corner (5, 6) plus the child's edges: 5 + 2 = 7, 6 + 3 = 9, 5 + 12 = 17 and 6 +
    // 8 = 14.
    EXPECT_EQ((Rect{r.left, r.top, r.right, r.bottom}), (Rect{7, 9, 17, 14})) << "on the screen";
    GetClientRect(control, &r);
    EXPECT_EQ((Rect{r.left, r.top, r.right, r.bottom}), (Rect{0, 0, 10, 5}));

    // Room for four characters and the terminating zero, so the title is cut to "Tite".
    char text[5];
    EXPECT_EQ(GetWindowText(popup, text, sizeof text), 4) << "size - 1 characters";
    EXPECT_STREQ(text, "Tite");
    SetWindowText(popup, "Neu");
    char whole[16];
    EXPECT_EQ(GetWindowText(popup, whole, sizeof whole), 3);
    EXPECT_STREQ(whole, "Neu");

    ASSERT_TRUE(MoveWindow(popup, 10, 10, 30, 20, TRUE));
    GetWindowRect(control, &r);
    // The child keeps its place (2, 3) within the popup, now at (10, 10), which gives (12, 13).
    // Its size stays 10 by 5 although the popup grew.
    EXPECT_EQ((Rect{r.left, r.top, r.right, r.bottom}), (Rect{12, 13, 22, 18})) << "children move along";
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 64);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 48);

    log.clear();
    // EnableWindow returns whether the window was disabled before the call, not whether the call
    // worked: false the first time, true the second.
    EXPECT_FALSE(EnableWindow(control, FALSE));
    EXPECT_TRUE(EnableWindow(control, FALSE)) << "was disabled already; no second WM_ENABLE";
    EXPECT_FALSE(IsWindowEnabled(control));
    EXPECT_EQ(describe(messagesOf(control)), "ENABLE");
    EXPECT_TRUE(EnableWindow(control, TRUE));
    EXPECT_TRUE(IsWindowEnabled(control));
}

TEST_F(WindowLifecycle, ClassesRegisterOnceWithoutRegardToCaseAndFaultsFail) {
    WNDCLASS c{};
    c.lpfnWndProc = recordingProcedure;
    c.lpszClassName = "WindowsScreenSaverClass";
    ATOM atom = RegisterClass(&c);
    EXPECT_GE(atom, 0xC000);
    // The same name in other letters counts as taken, so this registration fails, and the
    // lower-case spelling below finds the first class.
    c.lpszClassName = "WINDOWSSCREENSAVERCLASS";
    EXPECT_EQ(RegisterClass(&c), 0);
    EXPECT_TRUE(topLevel("windowsscreensaverclass", {0, 0, 4, 4}));
    EXPECT_FALSE(topLevel("NoSuchClass", {0, 0, 4, 4}));

    platform().faults().add({"RegisterClass", 0});
    platform().faults().add({"CreateWindowEx", 0});
    // A name not used before, so only the fault can make the registration fail. Likewise the
    // window below names a class that exists.
    c.lpszClassName = "Another";
    EXPECT_EQ(RegisterClass(&c), 0);
    EXPECT_FALSE(topLevel("windowsscreensaverclass", {0, 0, 4, 4}));
}

TEST_F(WindowLifecycle, HandlesGoRoundTheWholeSpaceButNeverNameALiveWindow) {
    const char* recorder = recordingClass();
    HWND kept = topLevel(recorder, {0, 0, 4, 4});
    std::set<WORD> seen;
    // More windows than there are handles: the space is gone round at least once.
    for (int i = 0; i < 40000; ++i) {
        // Without WS_VISIBLE the window is neither activated nor painted, which keeps each of the
        // many rounds short.
        HWND made = topLevel(recorder, {0, 0, 4, 4}, WS_POPUP);
        ASSERT_TRUE(made);
        ASSERT_NE(made, kept);
        seen.insert(made.value);
        DestroyWindow(made);
    }
    EXPECT_TRUE(IsWindow(kept));
    // Each window is destroyed before the next is made, so a scheme that handed out the freed
    // handle again at once would leave just a few values in the set.
    EXPECT_GT(seen.size(), 30000u);
}

}  // namespace
}  // namespace velquin::testing
