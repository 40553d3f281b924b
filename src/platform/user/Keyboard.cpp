/*
 * Records which keys are down and works out from that the message for a key event and the
 * character a key gives. For each event describe must run before press, because it takes the
 * recorded state as the one before the event; the other way round, a first press would look like a
 * repeat.
 */
#include "Keyboard.h"

namespace velquin::user {

namespace {
constexpr LPARAM kWasDown = LPARAM(1) << 30;
constexpr LPARAM kGoingUp = LPARAM(DWORD(1) << 31);
// Indexed by the digit: Shift with 1 gives "!", with 0 gives ")".
constexpr char kShiftedDigits[] = ")!@#$%^&*(";
}  // namespace

KeyMessage Keyboard::describe(WORD virtualKey, bool down) const {
    bool alt = altHeld() || (virtualKey == VK_MENU && down);
    // Alt and F10 send the system messages even when Alt is not held.
    bool system = alt || virtualKey == VK_MENU || virtualKey == VK_F10;
    KeyMessage key;
    if (system)
        key.message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    else
        key.message = down ? WM_KEYDOWN : WM_KEYUP;
    key.lParam = 1;  // repeat count
    if (alt) key.lParam |= kAltContextFlag;
    if (!down)
        key.lParam |= kWasDown | kGoingUp;
    else if (isDown(virtualKey))
        key.lParam |= kWasDown;
    return key;
}

// The mask keeps the index between 0 and 255.
void Keyboard::press(WORD virtualKey, bool down) { down_[virtualKey & 0xFF] = down; }

std::optional<BYTE> Keyboard::character(WORD virtualKey) const {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // Ctrl wins over Shift: Ctrl+A gives 1 and Ctrl+Z gives 26.
        if (ctrlHeld()) return BYTE(virtualKey - 'A' + 1);
        return BYTE(shiftHeld() ? virtualKey : virtualKey + ('a' - 'A'));
    }
    if (virtualKey >= '0' && virtualKey <= '9') {
        if (ctrlHeld()) return std::nullopt;
        return BYTE(shiftHeld() ? kShiftedDigits[virtualKey - '0'] : virtualKey);
    }
    switch (virtualKey) {
        case VK_SPACE: return BYTE(' ');
        case VK_RETURN: return BYTE(ctrlHeld() ? '\n' : '\r');
        case VK_BACK: return BYTE(8);
        case VK_TAB: return ctrlHeld() ? std::nullopt : std::optional<BYTE>(9);
        case VK_ESCAPE: return BYTE(27);
        default: return std::nullopt;
    }
}

}  // namespace velquin::user
