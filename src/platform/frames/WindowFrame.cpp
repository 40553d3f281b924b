#include "WindowFrame.h"

#include "core/Platform.h"
#include "gdi/Gdi.h"
#include "text/FontLibrary.h"
#include "text/TextDrawing.h"
#include "user/Painting.h"
#include "user/SystemColors.h"
#include "user/SystemMetrics.h"
#include "user/User.h"
#include "user/Window.h"
#include "user/WindowTree.h"

namespace velquin::frames {

namespace {

// Fills with a colour through a brush of the platform's own.
void fill(gdi::Gdi& gdi, HDC dc, const Rect& area, COLORREF color) {
    HBRUSH brush = gdi.createSolidBrush(color);
    gdi.fillRect(dc, area, brush);
    gdi.deleteObject(brush);
}

// A ring of the given thickness just inside the rectangle.
void fillRing(gdi::Gdi& gdi, HDC dc, const Rect& outer, int thickness, COLORREF color) {
    if (thickness <= 0) return;
    fill(gdi, dc, {outer.left, outer.top, outer.right, outer.top + thickness}, color);
    fill(gdi, dc, {outer.left, outer.bottom - thickness, outer.right, outer.bottom}, color);
    fill(gdi, dc, {outer.left, outer.top, outer.left + thickness, outer.bottom}, color);
    fill(gdi, dc, {outer.right - thickness, outer.top, outer.right, outer.bottom}, color);
}

}  // namespace

void WindowFrame::paint(HWND handle) {
    user::Window* window = user_.tree().find(handle);
    if (!window || !window->hasFrame()) return;
    HDC dc = user_.painting().getWindowDC(handle);
    if (!dc) return;
    paintBorder(dc, *window);
    if (user::hasCaption(window->style)) paintCaption(dc, *window);
    user_.platform().gdi().releaseDC(dc);
}

void WindowFrame::paintBorder(HDC dc, const user::Window& window) {
    gdi::Gdi& gdi = user_.platform().gdi();
    Rect whole{0, 0, window.rect.width(), window.rect.height()};
    fillRing(gdi, dc, whole, user::SystemMetrics::kBorder, user::systemColor(COLOR_WINDOWFRAME));
    int inner = window.frame.left - user::SystemMetrics::kBorder;
    if (inner <= 0) return;
    COLORREF frameColor = window.captionActive ? user::systemColor(COLOR_ACTIVECAPTION)
                                               : user::systemColor(COLOR_INACTIVEBORDER);
    Rect inside{1, 1, whole.right - 1, whole.bottom - 1};
    fillRing(gdi, dc, inside, inner, frameColor);
}

void WindowFrame::paintCaption(HDC dc, const user::Window& window) {
    gdi::Gdi& gdi = user_.platform().gdi();
    int frame = window.frame.left;
    Rect bar{frame, frame, window.rect.width() - frame, window.frame.top - user::SystemMetrics::kBorder};
    COLORREF face = user::systemColor(window.captionActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    COLORREF ink = user::systemColor(window.captionActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    fill(gdi, dc, bar, face);
    fill(gdi, dc, {bar.left, bar.bottom, bar.right, bar.bottom + user::SystemMetrics::kBorder},
         user::systemColor(COLOR_WINDOWFRAME));
    const text::Font* font = user_.platform().fonts().find("Arial", 10, true);
    if (!font) return;
    text::TextLayout centred{text::Align::Center, false, false};
    Rect textArea = bar;
    textArea.top += (bar.height() - font->height()) / 2;
    text::drawText(gdi, dc, *font, textArea, window.text, ink, centred);
}

}  // namespace velquin::frames
