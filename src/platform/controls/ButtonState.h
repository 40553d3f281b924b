// What a button keeps between messages, and what kind of button its style makes.
#pragma once

#include "user/Window.h"
#include "windows.h"

namespace velquin::controls {

enum class ButtonKind { PushButton, DefaultPushButton, CheckBox, ThreeState, RadioButton, GroupBox };

// The platform's user-drawn and owner-drawn buttons are not served: they show as push buttons.
inline ButtonKind buttonKind(DWORD style) {
    switch (style & 0x0F) {
        case BS_DEFPUSHBUTTON: return ButtonKind::DefaultPushButton;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: return ButtonKind::CheckBox;
        case BS_3STATE:
        case BS_AUTO3STATE: return ButtonKind::ThreeState;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return ButtonKind::RadioButton;
        case BS_GROUPBOX: return ButtonKind::GroupBox;
        default: return ButtonKind::PushButton;
    }
}

inline bool isPushButton(ButtonKind kind) {
    return kind == ButtonKind::PushButton || kind == ButtonKind::DefaultPushButton;
}

// A button that changes its own mark when clicked.
inline bool checksItself(DWORD style) {
    const DWORD type = style & 0x0F;
    return type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

struct ButtonState : user::ClassData {
    WORD check = BST_UNCHECKED;  // 0, 1, or 2 for a three-state box's third state
    bool pushed = false;         // shown pressed in
    bool focused = false;
    // A press being followed: the mouse button held (with the pointer
    // captured), or the Space key.
    bool mouseHeld = false;
    bool spaceHeld = false;
};

}  // namespace velquin::controls
