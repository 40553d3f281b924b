/*
 * Inverts four thin bands of the screen to show an outline, and inverts the same bands again to
 * remove it. The remembered rectangle and flag tell what is inverted now, so a move first undoes
 * the old place.
 */
#include "MoveOutline.h"

#include <algorithm>

#include "gdi/Gdi.h"
#include "user/Painting.h"
#include "user/SystemMetrics.h"
#include "user/User.h"

namespace velquin::frames {

namespace {
constexpr DWORD kDestinationInvert = 0x00550009;  // DSTINVERT
}

void MoveOutline::show(const Rect& around) {
    // Inverting the same place again would erase the outline.
    if (shown_ && around == at_) return;
    hide();
    invert(around);
    at_ = around;
    shown_ = true;
}

void MoveOutline::hide() {
    if (!shown_) return;
    invert(at_);
    shown_ = false;
}

void MoveOutline::invert(const Rect& r) {
    gdi::Gdi& gdi = user_.gdi();
    HDC screen = user_.painting().getDC(HWND());
    if (!screen) return;
    // Capped at half of each side, so that opposite bands cannot overlap: a rectangle 3 wide gets
    // a thickness of at most 1.
    int thickness = std::min({user::SystemMetrics::kMoveOutline, r.width() / 2, r.height() / 2});
    // Four bands that do not overlap, so that no pixel is inverted twice.
    const Rect bands[] = {{r.left, r.top, r.right, r.top + thickness},
                          {r.left, r.bottom - thickness, r.right, r.bottom},
                          {r.left, r.top + thickness, r.left + thickness, r.bottom - thickness},
                          {r.right - thickness, r.top + thickness, r.right, r.bottom - thickness}};
    for (const Rect& band : bands)
        gdi.bitBlt(screen, band.left, band.top, band.width(), band.height(), HDC(), 0, 0, kDestinationInvert);
    gdi.releaseDC(screen);
}

}  // namespace velquin::frames
