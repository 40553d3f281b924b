// Where a message box's parts go, in pixels of its client area: the icon at
// the left, the text beside it word-wrapped into lines at most five eighths
// of the screen wide, the buttons in a row below, centred. The box is as
// wide as its widest part and its caption need.
#pragma once

#include <string_view>
#include <vector>

#include "base/Geometry.h"

namespace velquin::text {
class Font;
}

namespace velquin::messagebox {

struct MessageBoxContent {
    std::string_view text;
    std::string_view caption;
    bool icon = false;
    int buttons = 1;
};

struct MessageBoxLayout {
    Size client;
    Rect icon;  // empty without one
    Rect text;
    std::vector<Rect> buttons;
};

MessageBoxLayout layoutMessageBox(const text::Font& font, Size screen, const MessageBoxContent& content);

}  // namespace velquin::messagebox
