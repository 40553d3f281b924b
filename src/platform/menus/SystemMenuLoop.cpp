#include "SystemMenuLoop.h"

#include "MenuLayout.h"
#include "PopupMenu.h"
#include "base/CodePage1252.h"
#include "frames/FrameLayout.h"
#include "user/MessageLoop.h"
#include "user/Pointer.h"
#include "user/PointerCapture.h"
#include "user/SystemMenus.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowTree.h"

namespace velquin::menus {

namespace {

constexpr LPARAM kRepeatFlag = LPARAM(1) << 30;  // the key was down already

// The popup holds the pointer, so pointer messages come in their client form.
bool isPointerMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

// Where the popup opens: under the system-menu box, its top border on the caption's bottom line.
Point popupCorner(const user::WindowTree& tree, const user::Window& window) {
    Rect onScreen = tree.screenRect(window);
    frames::FrameLayout layout = frames::frameLayout(window);
    if (layout.systemMenuBox.empty()) return {onScreen.left, onScreen.top};
    return {onScreen.left + layout.systemMenuBox.left, onScreen.top + layout.caption.bottom};
}

}  // namespace

UINT SystemMenuLoop::run(HWND handle, bool byMouse) {
    user::WindowTree& tree = user_.tree();
    const user::Window* window = tree.find(handle);
    if (!window || !(window->style & WS_SYSMENU) || !tree.isShown(*window)) return 0;
    PopupMenu popup(user_, handle, popupCorner(tree, *window), user_.menus().itemsOf(handle, window->style));
    if (!popup.opened()) return 0;
    user::PointerCapture capture(user_.mouse(), popup.window());
    pointerAt_ = user_.pointer().position();
    if (!byMouse) step(popup, 1);
    Outcome outcome = Outcome::Continue;
    auto open = [&] {
        return (outcome == Outcome::Continue || outcome == Outcome::NotMine) && tree.find(handle) &&
               tree.find(popup.window());
    };
    user_.runModalLoop(MSGF_MENU, open, [&](MSG& message) {
        outcome = take(popup, message);
        return outcome != Outcome::NotMine;
    });
    if (outcome != Outcome::Choose) return 0;
    return popup.items()[size_t(popup.highlighted())].command;
}

SystemMenuLoop::Outcome SystemMenuLoop::take(PopupMenu& popup, MSG& message) {
    switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: return key(popup, message);
        case WM_CHAR:
        case WM_SYSCHAR: return character(popup, BYTE(message.wParam));
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // Alt pressed and let go alone closes; with a letter it was a mnemonic's.
            return message.wParam == VK_MENU && altAlone_ ? Outcome::Close : Outcome::Continue;
        default: return isPointerMessage(message.message) ? pointer(popup, message) : Outcome::NotMine;
    }
}

SystemMenuLoop::Outcome SystemMenuLoop::key(PopupMenu& popup, MSG& message) {
    // Alt still held from Alt+Space repeats; a new press may be the start of Alt alone.
    if (!(message.wParam == VK_MENU && (message.lParam & kRepeatFlag))) altAlone_ = message.wParam == VK_MENU;
    switch (message.wParam) {
        case VK_UP: step(popup, -1); return Outcome::Continue;
        case VK_DOWN: step(popup, 1); return Outcome::Continue;
        case VK_ESCAPE: return Outcome::Close;
        case VK_RETURN: {
            int index = popup.highlighted();
            return index >= 0 && popup.items()[size_t(index)].choosable() ? Outcome::Choose : Outcome::Continue;
        }
        case VK_MENU: return Outcome::Continue;
        default:
            // A letter comes back as a character, for the mnemonics.
            user_.loop().translateMessage(message);
            return Outcome::Continue;
    }
}

SystemMenuLoop::Outcome SystemMenuLoop::character(PopupMenu& popup, BYTE typed) {
    char wanted = char(cp1252::toUpper(typed));
    const auto& items = popup.items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].separator() || mnemonicOf(labelOf(items[i])) != wanted) continue;
        if (!items[i].choosable()) return Outcome::Continue;
        popup.highlight(int(i));
        return Outcome::Choose;
    }
    return Outcome::Continue;
}

SystemMenuLoop::Outcome SystemMenuLoop::pointer(PopupMenu& popup, const MSG& message) {
    Point at{message.pt.x, message.pt.y};
    int index = popup.itemAt(at);
    bool onItem = index >= 0 && !popup.items()[size_t(index)].separator();
    switch (message.message) {
        case WM_MOUSEMOVE:
            // The popup coming up under the pointer makes a move without one; the highlight stays then.
            if (at == pointerAt_) return Outcome::Continue;
            pointerAt_ = at;
            if (popup.contains(at)) popup.highlight(onItem ? index : -1);
            return Outcome::Continue;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            if (!popup.contains(at)) return Outcome::Close;
            if (onItem) popup.highlight(index);
            return Outcome::Continue;
        case WM_LBUTTONUP:
            // Released over an item: chosen, also at the end of a drag from the box.
            if (!onItem || !popup.items()[size_t(index)].choosable()) return Outcome::Continue;
            popup.highlight(index);
            return Outcome::Choose;
        default: return Outcome::Continue;
    }
}

void SystemMenuLoop::step(PopupMenu& popup, int direction) {
    const auto& items = popup.items();
    int count = int(items.size());
    int index = popup.highlighted();
    if (index < 0) index = direction > 0 ? -1 : count;
    for (int tried = 0; tried < count; ++tried) {
        index = ((index + direction) % count + count) % count;
        if (!items[size_t(index)].separator()) {
            popup.highlight(index);
            return;
        }
    }
}

}  // namespace velquin::menus
