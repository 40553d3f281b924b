// What an edit field keeps with its window: its text model, its font, and
// whether it has the focus, shows its caret and follows a drag.
#pragma once

#include "EditLine.h"
#include "user/Window.h"

namespace velquin::text {
class Font;
}

namespace velquin::controls {

struct EditState : user::ClassData {
    EditLine line;
    const text::Font* font = nullptr;
    bool focused = false;
    bool caretShown = false;
    bool dragging = false;

    // What the field showed before a change, to repaint only what differs.
    struct Shown {
        size_t start = 0;
        size_t end = 0;
        size_t firstShown = 0;
    };
    Shown shown() const { return {line.selectionStart(), line.selectionEnd(), line.firstShown()}; }
};

}  // namespace velquin::controls
