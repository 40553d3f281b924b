// One window: what the platform keeps about it, a plain record that USER's
// pieces share (the window manager, painting, the default procedure).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SystemMetrics.h"
#include "base/Geometry.h"
#include "base/Region.h"
#include "windows.h"

namespace velquin::text {
class Font;
}

namespace velquin::user {

struct WindowClass;

// The screen's pixels under a CS_SAVEBITS window, kept while it is shown.
struct SavedBits {
    Rect area;  // on the screen
    std::vector<uint32_t> pixels;
    // The area showed the desktop picture, which stands in for the pixels: a
    // full-screen saver would otherwise keep a second copy of the desktop.
    bool desktop = false;
};

// What a platform window class (a dialog, a control) keeps with each of its
// windows; the class's procedure makes it and casts it back.
struct ClassData {
    virtual ~ClassData() = default;
};

struct Window {
    HWND handle;
    // Counts the windows made in this run: a dialog's controls are in template order by it.
    uint64_t creationOrder = 0;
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
    // The frame and caption lie outside the client area; they are painted
    // by WM_NCPAINT, which is due while frameInvalid is set.
    FrameInsets frame;
    bool frameInvalid = false;
    // The caption's look, as the last WM_NCACTIVATE asked for it.
    bool captionActive = false;
    std::unique_ptr<ClassData> classData;
    // The font its text is drawn in: a dialog's controls get the dialog's.
    const text::Font* font = nullptr;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
    bool topmost() const { return (exStyle & WS_EX_TOPMOST) != 0; }
    Size size() const { return {rect.width(), rect.height()}; }
    // The client area in client coordinates: what lies inside the frame.
    Rect clientRect() const {
        return {0, 0, std::max(rect.width() - frame.left - frame.right, 0),
                std::max(rect.height() - frame.top - frame.bottom, 0)};
    }
    bool hasFrame() const { return frame != FrameInsets{}; }
};

}  // namespace velquin::user
