/*
 * Builds the platform's menu from a window's style and keeps a separate copy for a window once
 * menuOf is asked for it. Changes made through enableItem go to that copy alone, found by its
 * handle. The queries read the copy if there is one and otherwise answer from the platform's menu,
 * so a window needs no entry until its program wants to change something.
 */
#include "SystemMenus.h"

namespace velquin::user {

namespace {

constexpr UINT kGreyed = MF_GRAYED | MF_DISABLED;

MenuItem separator() { return {}; }

}  // namespace

std::vector<MenuItem> SystemMenus::platformItems(DWORD style) {
    const MenuItem move{SC_MOVE, "&Verschieben"};
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "e" would join \xDF.
    const MenuItem close{SC_CLOSE,
                         "&Schlie\xDF"
                         "en\tAlt+F4"};
    const MenuItem switchTo{SC_TASKLIST, "&Wechseln zu...\tStrg+Esc"};
    // Any one of the three style bits is enough for the long menu.
    bool mainWindow = (style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    if (!mainWindow) return {move, close, separator(), switchTo};
    // Our windows are never sized, minimized or maximized, so those items are greyed.
    return {{SC_RESTORE, "&Wiederherstellen", kGreyed},
            move,
            {SC_SIZE,
             "&Gr\xF6\xDF"
             "e \xE4ndern",
             kGreyed},
            {SC_MINIMIZE, "Mi&nimieren", kGreyed},
            {SC_MAXIMIZE, "Ma&ximieren", kGreyed},
            separator(),
            close,
            separator(),
            switchTo};
}

HMENU SystemMenus::menuOf(HWND window, DWORD style, bool revert) {
    if (revert) {
        // Dropping the copy is the whole revert. A later menuOf builds a new one under a new
        // handle, and the old handle then matches nothing.
        menus_.erase(window.value);
        return HMENU();
    }
    if (!(style & WS_SYSMENU)) return HMENU();
    auto it = menus_.find(window.value);
    if (it == menus_.end()) it = menus_.emplace(window.value, Menu{HMENU(nextHandle_++), platformItems(style)}).first;
    return it->second.handle;
}

MenuItem* SystemMenus::findItem(Menu& menu, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) return item < menu.items.size() ? &menu.items[item] : nullptr;
    // Separators carry command 0, so without this test a search for item 0 would find one.
    for (MenuItem& each : menu.items)
        if (!each.separator() && each.command == item) return &each;
    return nullptr;
}

short SystemMenus::enableItem(HMENU menu, UINT item, UINT flags) {
    for (auto& [window, m] : menus_) {
        if (m.handle != menu) continue;
        MenuItem* found = findItem(m, item, flags);
        if (!found) return -1;
        UINT previous = found->state;
        // Only the two state bits are kept. A flag such as MF_BYPOSITION left in would make the
        // item compare unequal to MF_ENABLED, and so look greyed.
        found->state = flags & kGreyed;
        return short(previous);
    }
    return -1;
}

std::vector<MenuItem> SystemMenus::itemsOf(HWND window, DWORD style) const {
    auto it = menus_.find(window.value);
    return it != menus_.end() ? it->second.items : platformItems(style);
}

bool SystemMenus::closeAllowed(HWND window) const {
    auto it = menus_.find(window.value);
    // Without a copy the platform's menu applies, and Close is enabled there.
    if (it == menus_.end()) return true;
    for (const MenuItem& item : it->second.items)
        if (item.command == SC_CLOSE) return item.state == MF_ENABLED;
    return true;
}

void SystemMenus::forget(HWND window) { menus_.erase(window.value); }

}  // namespace velquin::user
