// The keyboard: which keys are down, the messages a key makes (the system
// kind while Alt is held, for Alt itself and for F10), and the characters
// that TranslateMessage makes of them (a US layout; Shift and Ctrl count,
// Caps Lock does not).
#pragma once

#include <array>
#include <optional>

#include "windows.h"

namespace velquin::user {

// A key message's lParam bit: Alt was held.
constexpr LPARAM kAltContextFlag = LPARAM(1) << 29;

struct KeyMessage {
    UINT message = 0;
    LPARAM lParam = 0;
};

class Keyboard {
public:
    // What a key going down or up makes, before it is counted.
    KeyMessage describe(WORD virtualKey, bool down) const;
    // Counts the key as down or up.
    void press(WORD virtualKey, bool down);

    bool isDown(WORD virtualKey) const { return down_[virtualKey & 0xFF]; }
    bool altHeld() const { return isDown(VK_MENU); }
    bool ctrlHeld() const { return isDown(VK_CONTROL); }
    bool shiftHeld() const { return isDown(VK_SHIFT); }

    // The character a key makes with the keys held now, if any.
    std::optional<BYTE> character(WORD virtualKey) const;

private:
    std::array<bool, 256> down_{};
};

}  // namespace velquin::user
