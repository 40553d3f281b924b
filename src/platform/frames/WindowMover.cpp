/*
 * Drags an outline for a top-level window in a modal loop, then moves the window itself once, at
 * the end. Each message goes through take, which updates drag_ by way of dragTo or step and
 * answers with an Outcome: go on, stop, or let run dispatch the message. The outline stands at
 * start_ shifted by drag_ minus anchor_, so run sets all three before the loop begins.
 */
#include "WindowMover.h"

#include "FrameLayout.h"
#include "MoveOutline.h"
#include "user/MessageLoop.h"
#include "user/Mouse.h"
#include "user/PointerCapture.h"
#include "user/Pointer.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowManager.h"
#include "user/WindowTree.h"

namespace velquin::frames {

namespace {

// The platform's filter code for the loop of a move.
constexpr short kMoveFilterCode = 3;

// The range stops short of WM_MOUSEWHEEL, so a turn of the wheel is dispatched like any foreign
// message.
bool isPointerMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

Point centreOf(const Rect& r) { return {r.left + r.width() / 2, r.top + r.height() / 2}; }

}  // namespace

void WindowMover::run(HWND handle, bool byMouse) {
    user::WindowTree& tree = user_.tree();
    const user::Window* window = tree.find(handle);
    if (!window || window->isChild() || !tree.isShown(*window)) return;
    // With the button already up, no release would come to end the loop.
    if (byMouse && !(user_.mouse().buttonFlags() & MK_LBUTTON)) return;
    start_ = tree.screenRect(*window);
    // By the keyboard the outline is dragged from the caption's middle.
    Rect caption = frameLayout(*window).caption.translated(start_.left, start_.top);
    anchor_ = byMouse ? user_.pointer().position() : centreOf(caption.empty() ? start_ : caption);
    drag_ = anchor_;
    // The pointer goes along with the keys, so that it can take over from them.
    if (!byMouse) user_.movePointer(anchor_, true);
    MoveOutline outline(user_);
    outline.show(start_);
    user::PointerCapture capture(user_.mouse(), handle);
    Outcome outcome = Outcome::Continue;
    // The handle is looked up again each time because a dispatched message may destroy the window;
    // the pointer found above is not used from here on.
    auto moving = [&] { return (outcome == Outcome::Continue || outcome == Outcome::NotMine) && tree.find(handle); };
    user_.runModalLoop(kMoveFilterCode, moving, [&](MSG& message) {
        outcome = take(message, byMouse);
        if (outcome == Outcome::NotMine) {
            outline.hide();
            user_.loop().translateMessage(message);
            user_.loop().dispatchMessage(message);
        }
        if (outcome == Outcome::Continue || outcome == Outcome::NotMine)
            outline.show(start_.translated(drag_.x - anchor_.x, drag_.y - anchor_.y));
        return true;
    });
    outline.hide();
    // A drag that ends where it began, such as Enter before any arrow key, leaves the window
    // alone.
    if (outcome != Outcome::Done || drag_ == anchor_ || !tree.find(handle)) return;
    // With the anchor at (200, 60), two presses of VK_RIGHT bring drag_ to (216, 60) if nothing
    // clips it, and the window moves 16 to the right.
    user_.windows().move(handle, start_.translated(drag_.x - anchor_.x, drag_.y - anchor_.y), true,
                         user::MovedBy::Person);
}

WindowMover::Outcome WindowMover::take(const MSG& message, bool byMouse) {
    switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            switch (message.wParam) {
                case VK_LEFT: return step(-kKeyboardStep, 0);
                case VK_RIGHT: return step(kKeyboardStep, 0);
                case VK_UP: return step(0, -kKeyboardStep);
                case VK_DOWN: return step(0, kKeyboardStep);
                case VK_RETURN: return Outcome::Done;
                case VK_ESCAPE: return Outcome::Cancel;
                default: return Outcome::Continue;
            }
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR: return Outcome::Continue;
        case WM_MOUSEMOVE: dragTo({message.pt.x, message.pt.y}); return Outcome::Continue;
        // A drag by mouse ends with the release. A move begun by keyboard ends with a press
        // instead, once the pointer has taken over.
        case WM_LBUTTONUP: return byMouse ? Outcome::Done : Outcome::Continue;
        case WM_LBUTTONDOWN: return byMouse ? Outcome::Continue : Outcome::Done;
        default: return isPointerMessage(message.message) ? Outcome::Continue : Outcome::NotMine;
    }
}

void WindowMover::dragTo(Point point) { drag_ = user_.pointer().clipped(point); }

WindowMover::Outcome WindowMover::step(int dx, int dy) {
    // Steps count from the clipped point, so presses against the limit do not pile up and the
    // first press back shows at once.
    dragTo({drag_.x + dx, drag_.y + dy});
    user_.movePointer(drag_, true);
    return Outcome::Continue;
}

}  // namespace velquin::frames
