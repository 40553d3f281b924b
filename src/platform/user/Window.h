// One window: what the platform keeps about it, a plain record that USER's
// pieces share (the window manager, painting, the default procedure).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Region.h"
#include "core/Geometry.h"
#include "windows.h"

namespace velquin::user {

struct WindowClass;

// The screen's pixels under a CS_SAVEBITS window, kept while it is shown.
struct SavedBits {
    Rect area;  // on the screen
    std::vector<uint32_t> pixels;
};

struct Window {
    HWND handle;
    const WindowClass* windowClass = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    // In the parent's client coordinates; on the screen for a top-level window.
    Rect rect;
    HWND parent;                 // child windows only
    HWND owner;                  // popup and overlapped windows only
    std::vector<HWND> children;  // topmost first
    WORD id = 0;
    HINSTANCE instance;
    std::string text;
    // What is to be painted, in client coordinates, and whether the
    // background is to be erased first.
    Region update;
    bool eraseNeeded = false;
    std::optional<SavedBits> savedBits;
    bool destroying = false;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
    bool topmost() const { return (exStyle & WS_EX_TOPMOST) != 0; }
    Size size() const { return {rect.width(), rect.height()}; }
    // Our windows draw no frame: the client area is the whole window.
    Rect clientRect() const { return {0, 0, rect.width(), rect.height()}; }
};

}  // namespace velquin::user
