#include "SystemCommands.h"

#include <algorithm>

#include "Activation.h"
#include "Keyboard.h"
#include "SystemMenus.h"
#include "User.h"
#include "Window.h"
#include "WindowTree.h"

namespace velquin::user {

namespace {
// The low four bits of a system command say where it came from.
constexpr WPARAM kCommandMask = 0xFFF0;
}  // namespace

void SystemCommands::key(UINT message, WPARAM key, LPARAM lParam) {
    const Keyboard& keyboard = user_.keyboard();
    if (key == VK_ESCAPE && keyboard.ctrlHeld()) {
        toActive(SC_TASKLIST);
        return;
    }
    if (message != WM_SYSKEYDOWN || !(lParam & kAltContextFlag)) return;
    switch (key) {
        case VK_F4: toActive(SC_CLOSE); break;
        case VK_TAB: toActive(keyboard.shiftHeld() ? SC_PREVWINDOW : SC_NEXTWINDOW); break;
        case VK_ESCAPE: toActive(SC_PREVWINDOW); break;
        default: break;
    }
}

void SystemCommands::systemCharacter(HWND window, WPARAM character) {
    HWND top = user_.tree().topLevelOf(window);
    if (character == ' ' && top) user_.sendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, ' ');
}

void SystemCommands::nonClientPress(HWND window, WPARAM hit, LPARAM point) {
    // The hit code rides in the command's low bits, as the platform sent it.
    if (hit == WPARAM(HTCAPTION)) user_.sendMessage(window, WM_SYSCOMMAND, WPARAM(SC_MOVE | hit), point);
    if (hit == WPARAM(HTSYSMENU)) user_.sendMessage(window, WM_SYSCOMMAND, WPARAM(SC_MOUSEMENU | hit), point);
}

void SystemCommands::toActive(WORD command) {
    HWND target = user_.activation().active();
    if (!target) return;
    // While Close is greyed, Alt+F4 does not even ask.
    if (command == SC_CLOSE && !user_.menus().closeAllowed(target)) return;
    // Posted: the request comes while the program waits for input, and a
    // modal loop that it ends (a dialog's) sees that only after a message.
    user_.postMessage(target, WM_SYSCOMMAND, command, 0);
}

void SystemCommands::run(HWND window, WPARAM command, LPARAM lParam) {
    switch (command & kCommandMask) {
        case SC_CLOSE:
            if (user_.menus().closeAllowed(window)) user_.sendMessage(window, WM_CLOSE, 0, 0);
            break;
        case SC_MOVE: user_.upperParts().moveWindow(window, (command & ~kCommandMask) == WPARAM(HTCAPTION)); break;
        case SC_MOUSEMENU: openMenu(window, true); break;
        case SC_KEYMENU:
            if (lParam == ' ') openMenu(window, false);
            break;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            if (HWND other = neighbour((command & kCommandMask) == SC_NEXTWINDOW))
                user_.activation().activate(other, WA_ACTIVE);
            break;
        // There is no task list, no hot key, and our windows are never sized, minimized or maximized.
        default: break;
    }
}

void SystemCommands::openMenu(HWND window, bool byMouse) {
    UINT chosen = user_.upperParts().runSystemMenu(window, byMouse);
    if (chosen && user_.tree().find(window)) user_.sendMessage(window, WM_SYSCOMMAND, chosen, 0);
}

HWND SystemCommands::neighbour(bool next) const {
    const WindowTree& tree = user_.tree();
    std::vector<HWND> order = tree.topLevel();
    if (!next) std::reverse(order.begin(), order.end());
    HWND active = user_.activation().active();
    auto candidate = [&](HWND handle) {
        const Window* window = tree.find(handle);
        return handle != active && window && !window->destroying && tree.isShown(*window) && window->enabled();
    };
    // From the active window on, round to where it began; without one, from the end.
    auto from = std::find(order.begin(), order.end(), active);
    from = from == order.end() ? order.begin() : from + 1;
    auto found = std::find_if(from, order.end(), candidate);
    if (found == order.end()) found = std::find_if(order.begin(), from, candidate);
    return found != order.end() && candidate(*found) ? *found : HWND();
}

}  // namespace velquin::user
