/*
 * Measures a popup menu's items and stacks their rows from the top, without drawing anything.
 * layoutMenu splits each item's text at its tab through labelOf and keyNameOf, takes the widest of
 * both parts and gives all rows the same width; itemAt later searches those rows.
 */
#include "MenuLayout.h"

#include <algorithm>

#include "base/CodePage1252.h"
#include "text/Font.h"
#include "text/TextDrawing.h"
#include "user/SystemMetrics.h"

namespace velquin::menus {

std::string_view labelOf(const user::MenuItem& item) {
    std::string_view text = item.text;
    return text.substr(0, text.find('\t'));
}

std::string_view keyNameOf(const user::MenuItem& item) {
    std::string_view text = item.text;
    size_t tab = text.find('\t');
    return tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1);
}

char mnemonicOf(std::string_view text) {
    // Stops one short of the end, so a lone "&" there names no letter. In "A&&B &Copy" the pair is
    // skipped and the result is 'C'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return char(cp1252::toUpper(uint8_t(text[i + 1])));
        ++i;  // "&&" is an "&" of the text
    }
    return 0;
}

int MenuLayout::itemAt(Point point) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].contains(point)) return int(i);
    return -1;
}

MenuLayout layoutMenu(const text::Font& font, const std::vector<user::MenuItem>& items) {
    using M = user::SystemMetrics;
    int labelWidth = 0;
    int keyWidth = 0;
    for (const user::MenuItem& item : items) {
        labelWidth = std::max(labelWidth, text::lineWidth(font, labelOf(item), true));
        keyWidth = std::max(keyWidth, text::lineWidth(font, keyNameOf(item), false));
    }
    MenuLayout layout;
    layout.keyColumn = M::kMenuCheckWidth + labelWidth + M::kMenuKeyGap;
    // Without any key names their column and its gap drop out. Room of a check mark's width closes
    // the right side in both cases.
    int width = (keyWidth > 0 ? layout.keyColumn + keyWidth : M::kMenuCheckWidth + labelWidth) + M::kMenuCheckWidth;
    int rowHeight = std::max(M::kMenuBar, font.height() + 2);
    int top = 0;
    for (const user::MenuItem& item : items) {
        int height = item.separator() ? M::kMenuSeparator : rowHeight;
        layout.items.push_back({0, top, width, top + height});
        top += height;
    }
    layout.client = {width, top};
    return layout;
}

}  // namespace velquin::menus
