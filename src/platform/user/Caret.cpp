/*
 * Draws the caret by inverting pixels and keeps drawn_ in step with the screen. Changes of place,
 * visibility or blink go through drawnAs, which inverts only when the state differs. The owner,
 * place and size must therefore still be the old ones when the caret is taken away.
 */
#include "Caret.h"

#include "Painting.h"
#include "SystemMetrics.h"
#include "User.h"
#include "Window.h"
#include "WindowTree.h"
#include "gdi/Gdi.h"

namespace velquin::user {

bool Caret::create(HWND window, Size size) {
    // The old caret goes even when the new window turns out not to exist.
    destroy();
    if (!user_.tree().find(window)) return false;
    owner_ = window;
    size_ = {size.width > 0 ? size.width : SystemMetrics::kBorder,
             size.height > 0 ? size.height : SystemMetrics::kBorder};
    position_ = {};
    hides_ = 1;
    return true;
}

void Caret::destroy() {
    // This comes before the owner is cleared, since drawnAs does nothing without one.
    drawnAs(false);
    owner_ = HWND();
    hides_ = 0;
    paintHides_ = 0;
}

void Caret::moveTo(Point position) {
    if (!owner_) return;
    drawnAs(false);
    position_ = position;
    if (!showing()) return;
    drawnAs(true);
    restartBlink();
}

void Caret::hide(HWND window) {
    if (!ownedBy(window)) return;
    ++hides_;
    drawnAs(false);
}

void Caret::show(HWND window) {
    if (!ownedBy(window) || hides_ == 0) return;
    if (--hides_ > 0) return;
    drawnAs(true);
    restartBlink();
}

void Caret::paintBegins(HWND window) {
    if (!owner_ || window != owner_) return;
    hide(window);
    ++paintHides_;
}

void Caret::paintEnds(HWND window) {
    // A caret created between BeginPaint and EndPaint has paintHides_ at 0, so this EndPaint must
    // not undo its initial hide.
    if (!owner_ || window != owner_ || paintHides_ == 0) return;
    --paintHides_;
    show(window);
}

std::optional<uint64_t> Caret::nextBlink() const {
    if (!showing()) return std::nullopt;
    return nextBlink_;
}

void Caret::blinkWhenDue(uint64_t now) {
    if (!showing() || now < nextBlink_) return;
    drawnAs(!drawn_);
    // Blinks missed while the program was busy are not made up.
    nextBlink_ = now + kBlinkTime;
}

void Caret::drawnAs(bool drawn) {
    if (drawn == drawn_ || !owner_) return;
    bool inverted = invert();
    // When the window is not shown nothing was inverted, so the caret counts as not drawn.
    drawn_ = drawn && inverted;
}

bool Caret::invert() {
    WindowTree& tree = user_.tree();
    const Window* window = tree.find(owner_);
    if (!window) {
        owner_ = HWND();
        return false;
    }
    if (!tree.isShown(*window)) return false;
    HDC dc = user_.painting().getDC(owner_);
    gdi::Gdi& gdi = user_.gdi();
    gdi.bitBlt(dc, position_.x, position_.y, size_.width, size_.height, HDC(), 0, 0, DSTINVERT);
    gdi.releaseDC(dc);
    return true;
}

void Caret::restartBlink() { nextBlink_ = user_.now() + kBlinkTime; }

}  // namespace velquin::user
