/*
 * Drives the system menu of dialogs and main windows through simulated keys and clicks, and checks
 * which WM_SYSCOMMAND messages reach the window. The fixture's dialog swallows the chosen
 * commands, so that they are logged without moving or closing it. Clicks are aimed with the same
 * layout code that the menu uses, plus the offset of the popup from the dialog. The usual order is
 * to make the window, empty the log, queue the input, run it and then read the log. The last test
 * looks at the open popup from inside the menu's own loop, through a message filter hook.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/FrameFixture.h"
#include "core/Platform.h"
#include "gdi/Surface.h"
#include "menus/MenuLayout.h"
#include "user/SystemFont.h"
#include "user/SystemMenus.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowClasses.h"
#include "user/WindowTree.h"

namespace velquin::testing {
namespace {

constexpr Rect kDialogRect{10, 10, 110, 70};

class SystemMenu : public FrameFixture {
protected:
    SystemMenu() : FrameFixture({400, 300}) {}

    // A dialog whose procedure keeps every system command but the two that open the menu.
    HWND keepingDialog() {
        HWND window = dialog(kDialogRect, "Dialog");
        answer = [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            // Windows uses the low four bits of a system command itself, so they are masked off
            // before comparing.
            WPARAM command = wParam & 0xFFF0;
            if (message == WM_SYSCOMMAND && command != SC_KEYMENU && command != SC_MOUSEMENU) return 0;
            // No answer leaves the message to the default handling, which the two opening commands
            // need for the menu to appear.
            return std::nullopt;
        };
        pumpUntilIdle();
        // Drops what creating the dialog logged, so that later checks see just the messages of
        // their own input.
        log.clear();
        return window;
    }
    // The commands the window heard, the menu's own openings left out.
    std::vector<WPARAM> commandsChosen() const {
        std::vector<WPARAM> chosen;
        // The mask serves the comparison alone. The full wParam is collected, so the cases also
        // check that the low bits are zero.
        for (const Delivery& d : deliveriesOf(WM_SYSCOMMAND))
            if ((d.wParam & 0xFFF0) != SC_KEYMENU && (d.wParam & 0xFFF0) != SC_MOUSEMENU) chosen.push_back(d.wParam);
        return chosen;
    }
    // The middle of an item of the open dialog's menu, on the screen.
    Point itemCentre(int index) {
        auto items = user::SystemMenus::platformItems(kDialogStyle);
        // Lays out the standard items with the system font, so the rows follow the font's size
        // instead of fixed numbers here.
        menus::MenuLayout layout = menus::layoutMenu(*user::systemFont(platform().fonts()), items);
        const Rect& row = layout.items[size_t(index)];
        // For the dialog at (10, 10) the popup starts at (14, 32), and one more pixel leads inside
        // it. Just the height is halved: x lies 10 pixels in from the row's left, which is enough
        // to hit it.
        return {kDialogRect.left + 4 + 1 + row.left + 10, kDialogRect.top + 22 + 1 + row.top + row.height() / 2};
    }
    // The point (20, 20) lies above the popup's top at 32, so a second click there meets the box
    // and not the open menu.
    static constexpr Point kBox{kDialogRect.left + 10, kDialogRect.top + 10};
};

TEST_F(SystemMenu, ADialogsMenuHasTheGermanItemsAndGreysThemByCommandOrPosition) {
    HWND window = dialog(kDialogRect);
    auto texts = [&] {
        std::vector<std::string> out;
        // A nonzero state counts as grey, so an item that is disabled but not greyed is marked
        // too.
        for (const auto& item : platform().user().menus().itemsOf(window, kDialogStyle))
            out.push_back(item.text + (item.state ? " (grey)" : ""));
        return out;
    };
    // The literal is split after \xDF because a hex escape takes in all hex digits that follow,
    // and the next letter, "e", is one.
    const std::vector<std::string> platformMenu = {"&Verschieben",
                                                   "&Schlie\xDF"
                                                   "en\tAlt+F4",
                                                   "", "&Wechseln zu...\tStrg+Esc"};
    EXPECT_EQ(texts(), platformMenu);
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetSystemMenu(window, FALSE), menu) << "the same copy again";
    // The cases run in order on one menu, and each previous value is what the earlier cases left.
    // Close is greyed, reported as greyed and then enabled again through its position 1. Position
    // 4 is past the last item, 3, and a dialog's menu has no Size item, so both give -1 and change
    // nothing.
    struct Case {
        UINT item;
        UINT flags;
        BOOL previous;
    } cases[] = {
        {SC_CLOSE, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},
        {SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED, MF_GRAYED},
        {1, MF_BYPOSITION | MF_ENABLED, MF_DISABLED | MF_GRAYED},
        {3, MF_BYPOSITION | MF_DISABLED, MF_ENABLED},
        {4, MF_BYPOSITION | MF_GRAYED, -1},
        {SC_SIZE, MF_BYCOMMAND | MF_GRAYED, -1},
        {SC_CLOSE, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnableMenuItem(menu, c.item, c.flags), c.previous) << c.item << " " << c.flags;
    EXPECT_EQ(texts(), (std::vector<std::string>{"&Verschieben",
                                                 "&Schlie\xDF"
                                                 "en\tAlt+F4 (grey)",
                                                 "", "&Wechseln zu...\tStrg+Esc (grey)"}));
    // TRUE throws the window's copy away and returns no handle. The old handle is dead from then
    // on, which the -1 below confirms.
    EXPECT_EQ(GetSystemMenu(window, TRUE), HMENU());
    EXPECT_EQ(texts(), platformMenu) << "the platform's menu is back";
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_GRAYED), -1) << "the copy is gone";

    HWND main = dialog({120, 10, 190, 70}, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    auto items = platform().user().menus().itemsOf(main, WS_OVERLAPPEDWINDOW);
    ASSERT_EQ(items.size(), 9u) << "a main window's menu is the long one";
    EXPECT_EQ(items[2].text,
              "&Gr\xF6\xDF"
              "e \xE4ndern");
    // The previous state shows that Size was disabled and greyed before anyone changed it.
    EXPECT_EQ(EnableMenuItem(GetSystemMenu(main, FALSE), SC_SIZE, MF_ENABLED), MF_DISABLED | MF_GRAYED)
        << "our windows are never sized";
}

TEST_F(SystemMenu, AltSpaceOpensItAndTheKeysChooseOrCloseIt) {
    // The first item, Move, is highlighted on opening. Down goes to Close and then skips the
    // separator to the task list, and Up from Move wraps round to the task list, so three Ups lead
    // back to Move. Letters match the one after the ampersand in either case. A greyed Close sends
    // nothing, and the Escape after it makes sure that the menu ends.
    struct Case {
        const char* keys;
        bool closeGreyed;
        std::vector<WPARAM> chosen;
    } cases[] = {
        {"Alt+Space Enter", false, {SC_MOVE}},
        {"Alt+Space Down Enter", false, {SC_CLOSE}},
        {"Alt+Space Down Down Enter", false, {SC_TASKLIST}},
        {"Alt+Space Up Enter", false, {SC_TASKLIST}},
        {"Alt+Space Up Up Up Enter", false, {SC_MOVE}},
        {"Alt+Space S", false, {SC_CLOSE}},
        {"Alt+Space w", false, {SC_TASKLIST}},
        {"Alt+Space Alt+v", false, {SC_MOVE}},
        {"Alt+Space Escape", false, {}},
        {"Alt+Space Alt", false, {}},
        {"Alt+Space F1 Escape", false, {}},
        {"Alt+Space Down Enter Escape", true, {}},
        {"Alt+Space S Escape", true, {}},
        {"Alt+Space Down Down Enter", true, {SC_TASKLIST}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.closeGreyed ? ", Close greyed" : ""));
        HWND window = keepingDialog();
        // The greying belongs to this window's menu, and the window is destroyed at the end of the
        // case, so it does not carry over.
        if (c.closeGreyed) EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_GRAYED);
        press(c.keys);
        runInput();
        EXPECT_EQ(commandsChosen(), c.chosen);
        EXPECT_EQ(GetActiveWindow(), window) << "the menu never takes the activation";
        DestroyWindow(window);
    }
}

TEST_F(SystemMenu, AClickOnTheBoxOpensItAndAClickChoosesOrCloses) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<WPARAM> chosen;
    } cases[] = {
        {"click the box, click Close",
         [&] {
             click(kBox);
             click(itemCentre(1));
         },
         {SC_CLOSE}},
        {"click the box, click outside",
         [&] {
             click(kBox);
             click({390, 290});
         },
         {}},
        {"click the box, click the separator, press Escape",
         [&] {
             click(kBox);
             // Index 2 is the separator: clicking it chooses nothing, and the Escape then closes
             // the menu.
             click(itemCentre(2));
             press("Escape");
         },
         {}},
        {"click the box twice",
         [&] {
             click(kBox);
             click(kBox);
         },
         {}},
        {"press on the box, release on Move",
         [&] {
             // One drag with the button held down: press at 10, move at 20, release at 30 after
             // the current time. The release over the item must choose it without a second click.
             display().schedule(display().now() + 10, buttonEvent(MouseButton::Left, true, kBox.x, kBox.y));
             Point move = itemCentre(0);
             display().schedule(display().now() + 20, moveEvent(move.x, move.y));
             display().schedule(display().now() + 30, buttonEvent(MouseButton::Left, false, move.x, move.y));
         },
         {SC_MOVE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = keepingDialog();
        // Something for the click outside to land on.
        HWND other = dialog({350, 270, 400, 300});
        SetFocus(window);
        pumpUntilIdle();
        // Cleared again because the second dialog and the change of focus send messages of their
        // own.
        log.clear();
        c.act();
        runInput();
        EXPECT_EQ(commandsChosen(), c.chosen);
        DestroyWindow(other);
        DestroyWindow(window);
    }
}

// What the menu's loop shows the message filter: its code, and the popup.
struct MenuWatch {
    // A set, because the filter runs for many messages and the test asks just which codes occur.
    std::set<short> codes;
    Rect popup;
    uint32_t highlightedPixel = 0;
    uint32_t menuPixel = 0;
};
// The hook procedure has no parameter for user data, so it reaches the test's record through this
// pointer. Set it before any input runs, since the procedure uses it unchecked.
MenuWatch* menuWatch = nullptr;

LRESULT CALLBACK watchMenu(short code, WPARAM, LPARAM) {
    menuWatch->codes.insert(code);
    user::User& user = Platform::current().user();
    for (HWND top : user.tree().topLevel()) {
        const user::Window* window = user.tree().find(top);
        // "#32768" is the class name Windows gives to popup menus, which tells the popup from the
        // dialogs among the top-level windows.
        if (window->windowClass->name != "#32768") continue;
        menuWatch->popup = window->rect;
        // Two pixels in from the top left lies in the first row, left of its text. The other
        // sample, near the bottom, lies in a row that is not highlighted. Later calls overwrite
        // both, so the last look at the open popup counts.
        menuWatch->highlightedPixel = Platform::current().screen().at(window->rect.left + 2, window->rect.top + 2);
        menuWatch->menuPixel = Platform::current().screen().at(window->rect.left + 2, window->rect.bottom - 3);
    }
    // Zero means that the filter did not handle the message, so the menu's loop goes on with it.
    return 0;
}

TEST_F(SystemMenu, ItsLoopCallsTheFilterWithTheMenusCodeAndShowsThePopupUnderTheBox) {
    MenuWatch watch;
    menuWatch = &watch;
    SetWindowsHook(WH_MSGFILTER, MakeProcInstance(watchMenu, HINSTANCE(1)));
    keepingDialog();
    // F1 chooses nothing and leaves the menu open, which gives the filter a message to see while
    // the popup is up. Escape then ends the loop.
    press("Alt+Space F1 Escape");
    runInput();
    EXPECT_EQ(watch.codes, std::set<short>{MSGF_MENU});
    EXPECT_EQ(watch.popup.left, kDialogRect.left + 4) << "at the box's left";
    EXPECT_EQ(watch.popup.top, kDialogRect.top + 22) << "on the caption's bottom line";
    EXPECT_EQ(watch.highlightedPixel, color(COLOR_HIGHLIGHT)) << "the first item, highlighted";
    EXPECT_EQ(watch.menuPixel, color(COLOR_MENU));
    menuWatch = nullptr;
}

}  // namespace
}  // namespace velquin::testing
