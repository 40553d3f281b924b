// Where a popup menu's items lie: one row each, as tall as the menu bar (a
// separator's row is lower), the texts after room for a check mark, the keys'
// names in a column of their own after the longest text.
#pragma once

#include <string_view>
#include <vector>

#include "base/Geometry.h"
#include "user/SystemMenus.h"

namespace velquin::text {
class Font;
}

namespace velquin::menus {

struct MenuLayout {
    Size client;              // the popup's inside, its border not counted
    std::vector<Rect> items;  // in client coordinates, one for each item
    int keyColumn = 0;        // where the keys' names start
    // The item under a client point, or -1.
    int itemAt(Point point) const;
};

MenuLayout layoutMenu(const text::Font& font, const std::vector<user::MenuItem>& items);

// An item's text before the tab, and the key's name after it.
std::string_view labelOf(const user::MenuItem& item);
std::string_view keyNameOf(const user::MenuItem& item);

// The upper-case letter after a single "&", or 0.
char mnemonicOf(std::string_view text);

}  // namespace velquin::menus
