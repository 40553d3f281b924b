#include "SystemMenus.h"

namespace velquin::user {

std::map<UINT, UINT> SystemMenus::platformItems() {
    return {{SC_RESTORE, MF_ENABLED},  {SC_MOVE, MF_ENABLED},  {SC_SIZE, MF_ENABLED},    {SC_MINIMIZE, MF_ENABLED},
            {SC_MAXIMIZE, MF_ENABLED}, {SC_CLOSE, MF_ENABLED}, {SC_TASKLIST, MF_ENABLED}};
}

HMENU SystemMenus::menuOf(HWND window, DWORD style, bool revert) {
    if (revert) {
        menus_.erase(window.value);
        return HMENU();
    }
    if (!(style & WS_SYSMENU)) return HMENU();
    auto it = menus_.find(window.value);
    if (it == menus_.end()) it = menus_.emplace(window.value, Menu{HMENU(nextHandle_++), platformItems()}).first;
    return it->second.handle;
}

short SystemMenus::enableItem(HMENU menu, UINT item, UINT flags) {
    constexpr UINT byPosition = 0x0400;
    if (flags & byPosition) return -1;
    for (auto& [window, m] : menus_) {
        if (m.handle != menu) continue;
        auto state = m.states.find(item);
        if (state == m.states.end()) return -1;
        UINT previous = state->second;
        state->second = flags & (MF_GRAYED | MF_DISABLED);
        return short(previous);
    }
    return -1;
}

bool SystemMenus::closeAllowed(HWND window) const {
    auto it = menus_.find(window.value);
    if (it == menus_.end()) return true;
    auto close = it->second.states.find(SC_CLOSE);
    return close == it->second.states.end() || close->second == MF_ENABLED;
}

void SystemMenus::forget(HWND window) { menus_.erase(window.value); }

}  // namespace velquin::user
