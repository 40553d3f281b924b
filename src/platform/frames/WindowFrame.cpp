/*
 * Paints a window's frame in system colours: the border, then the caption bar with its text, then
 * the system-menu box. One window DC and one FrameLayout serve all three steps, so the painting
 * follows the same geometry as the hit test. The entry method alone gets and releases the DC, so a
 * step may return early but must not release it.
 */
#include "WindowFrame.h"

#include "FrameLayout.h"
#include "gdi/Gdi.h"
#include "text/TextDrawing.h"
#include "user/Painting.h"
#include "user/SystemColors.h"
#include "user/SystemFont.h"
#include "user/SystemMetrics.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowTree.h"

namespace velquin::frames {

namespace {

constexpr auto fill = user::fillWithSystemColor;
constexpr auto fillRing = user::frameWithSystemColor;

Rect shrunk(const Rect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// The thick frame's band: a dialog's has the caption's colour, a sizable window's the border's.
int bandColor(const user::Window& window) {
    // A dialog frame is tested first, so it takes the caption's colour whatever other frame styles
    // are set.
    if (user::hasDialogFrame(window.style, window.exStyle))
        return window.captionActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
    return window.captionActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
}

}  // namespace

void WindowFrame::paint(HWND handle) {
    user::Window* window = user_.tree().find(handle);
    if (!window || !window->hasFrame()) return;
    HDC dc = user_.painting().getWindowDC(handle);
    if (!dc) return;
    FrameLayout layout = frameLayout(*window);
    paintBorder(dc, *window, layout);
    if (!layout.caption.empty()) paintCaption(dc, *window, layout);
    // After the caption, whose fill covers the whole bar, the box's place included.
    if (!layout.systemMenuBox.empty()) paintSystemMenuBox(dc, *window, layout);
    user_.gdi().releaseDC(dc);
}

void WindowFrame::paintBorder(HDC dc, const user::Window& window, const FrameLayout& layout) {
    gdi::Gdi& gdi = user_.gdi();
    constexpr int line = user::SystemMetrics::kBorder;
    fillRing(gdi, dc, layout.window, line, COLOR_WINDOWFRAME);
    // A thick frame is line, band, line: with a line of 1, a left inset of 5 leaves a band of 3.
    // With nothing left between the lines, the outer ring is the whole border.
    int band = window.frame.left - 2 * line;
    if (band <= 0) return;
    fillRing(gdi, dc, shrunk(layout.window, line), band, bandColor(window));
    fillRing(gdi, dc, shrunk(layout.window, line + band), line, COLOR_WINDOWFRAME);
}

void WindowFrame::paintCaption(HDC dc, const user::Window& window, const FrameLayout& layout) {
    gdi::Gdi& gdi = user_.gdi();
    const Rect& bar = layout.caption;
    fill(gdi, dc, bar, window.captionActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The caption's rectangle stops one border above the frame's top inset; this line fills that
    // gap.
    fill(gdi, dc, {bar.left, bar.bottom, bar.right, bar.bottom + user::SystemMetrics::kBorder}, COLOR_WINDOWFRAME);
    const text::Font* font = user::systemFont(user_.fonts());
    if (!font || window.text.empty()) return;
    COLORREF ink = user::systemColor(window.captionActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    Rect area = layout.captionText;
    // Centres the text's height in the bar: a font 16 high in a bar 20 high starts 2 lower.
    area.top += (area.height() - font->height()) / 2;
    text::drawText(gdi, dc, *font, area, window.text, ink, {text::Align::Center, false, false});
}

void WindowFrame::paintSystemMenuBox(HDC dc, const user::Window& window, const FrameLayout& layout) {
    gdi::Gdi& gdi = user_.gdi();
    const Rect& box = layout.systemMenuBox;
    constexpr int line = user::SystemMetrics::kBorder;
    fill(gdi, dc, {box.left, box.top, box.right - line, box.bottom}, COLOR_BTNFACE);
    fill(gdi, dc, {box.right - line, box.top, box.right, box.bottom}, COLOR_WINDOWFRAME);
    // The bar: a dialog's is short, a main window's as long as the space bar
    // that opens it; outlined, white, with a shadow at its right and below.
    int width = user::hasDialogFrame(window.style, window.exStyle) ? 9 : 13;
    // Centred in the face without its separating line: in a box 18 wide with a line of 1, a bar of
    // 9 starts at 4 and one of 13 at 2.
    int left = box.left + (box.width() - line - width) / 2;
    int top = box.top + (box.height() - 4) / 2;
    Rect bar{left, top, left + width, top + 4};
    // Painted from back to front: the dark bar covers all of the shadow but its right and bottom
    // edges, and the highlight then leaves a dark outline one line wide.
    fill(gdi, dc, bar.translated(1, 1), COLOR_BTNSHADOW);
    fill(gdi, dc, bar, COLOR_WINDOWFRAME);
    fill(gdi, dc, shrunk(bar, line), COLOR_BTNHIGHLIGHT);
}

}  // namespace velquin::frames
