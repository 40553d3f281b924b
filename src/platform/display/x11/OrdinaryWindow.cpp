/*
 * Places and makes a plain desktop window: a monitor's usable area, bounds centred in it, then a
 * hidden SDL window with those bounds. SDL's video subsystem must be running first.
 */
#include "OrdinaryWindow.h"

namespace velquin::x11 {

Rect ordinaryWindowBounds(Size program, const Rect& usable) {
    // Both directions must fit doubled: 640x480 becomes 1280x960 in a usable 1920x1040, but stays
    // as it is in 1920x900.
    int factor = 2 * program.width <= usable.width() && 2 * program.height <= usable.height() ? 2 : 1;
    Size size{program.width * factor, program.height * factor};
    int left = usable.left + (usable.width() - size.width) / 2;
    int top = usable.top + (usable.height() - size.height) / 2;
    return {left, top, left + size.width, top + size.height};
}

bool usableArea(std::optional<int> monitor, Rect& area, std::string& error) {
    int index = monitor.value_or(0);
    if (index < 0 || index >= SDL_GetNumVideoDisplays()) {
        error = "there is no monitor " + std::to_string(index) + " (counted from 0)";
        return false;
    }
    SDL_Rect r{};
    // The full bounds are asked for only when the usable ones fail; SDL returns 0 on success.
    if (SDL_GetDisplayUsableBounds(index, &r) != 0 && SDL_GetDisplayBounds(index, &r) != 0) {
        error = std::string("the monitor's size is unknown: ") + SDL_GetError();
        return false;
    }
    area = {r.x, r.y, r.x + r.w, r.y + r.h};
    return true;
}

SDL_Window* makeOrdinaryWindow(const std::string& title, const Rect& bounds) {
    return SDL_CreateWindow(title.c_str(), bounds.left, bounds.top, bounds.width(), bounds.height(), SDL_WINDOW_HIDDEN);
}

}  // namespace velquin::x11
