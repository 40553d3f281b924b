#include "FrameLayout.h"

#include "user/SystemMetrics.h"
#include "user/Window.h"

namespace velquin::frames {

FrameLayout frameLayout(const user::Window& window) {
    using M = user::SystemMetrics;
    FrameLayout layout;
    const user::FrameInsets& frame = window.frame;
    layout.window = {0, 0, window.rect.width(), window.rect.height()};
    layout.client = window.clientRect().translated(frame.left, frame.top);
    if (!user::hasCaption(window.style)) return layout;
    // The caption lies inside the frame's sides; its bottom line is the client area's top border.
    layout.caption = {frame.left, frame.left, layout.window.right - frame.right, frame.top - M::kBorder};
    layout.captionText = layout.caption;
    if (window.style & WS_SYSMENU) {
        layout.systemMenuBox = {layout.caption.left, layout.caption.top,
                                std::min(layout.caption.left + M::kSizeBox, layout.caption.right),
                                layout.caption.bottom};
        layout.captionText.left = layout.systemMenuBox.right;
    }
    return layout;
}

short hitTest(const user::Window& window, Point inWindow) {
    FrameLayout layout = frameLayout(window);
    if (!layout.window.contains(inWindow)) return HTNOWHERE;
    if (layout.client.contains(inWindow)) return HTCLIENT;
    if (layout.systemMenuBox.contains(inWindow)) return HTSYSMENU;
    if (layout.caption.contains(inWindow)) return HTCAPTION;
    // Our windows are not sized by their frames, so the whole frame is border.
    return HTBORDER;
}

}  // namespace velquin::frames
