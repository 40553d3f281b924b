/*
 * Draws the parts that controls are made of, in system colours: filled and framed areas, dotted
 * focus rectangles, text and whole push buttons. A push button is worked out from the outside in,
 * from outline to edges to face, and its text is placed on the face. Painting and measuring derive
 * their areas from the same look and helpers, so the focus rectangle follows the text when the
 * button is pushed or is the default. No state is kept between calls.
 */
#include "ControlPainting.h"

#include "gdi/Gdi.h"
#include "text/Font.h"
#include "user/SystemColors.h"
#include "user/SystemMetrics.h"

namespace velquin::controls {

using user::SystemMetrics;

namespace {

// Shared by drawing and by the focus area, so that both measure the text alike.
const text::TextLayout kButtonTextLayout{text::Align::Center, false, true};

// What a push button's outline leaves for its edges and face.
Rect insideOutline(const Rect& area, const PushButtonLook& look) {
    // Must match the thickness in drawOutline, or the edges would cover the outline or leave a
    // gap.
    return inflated(area, look.isDefault ? -2 * SystemMetrics::kBorder : -SystemMetrics::kBorder);
}

void drawOutline(const Canvas& canvas, const Rect& area, const PushButtonLook& look) {
    const int thickness = look.isDefault ? 2 * SystemMetrics::kBorder : SystemMetrics::kBorder;
    // Drawn before the corners, which are then painted over it; even a double outline loses just
    // its outermost corner pixels.
    frameArea(canvas, area, thickness, COLOR_WINDOWFRAME);
    // The outline is rounded: its corner pixels show the dialog's face.
    for (Point corner : {Point{area.left, area.top}, Point{area.right - 1, area.top}, Point{area.left, area.bottom - 1},
                         Point{area.right - 1, area.bottom - 1}})
        fillArea(canvas, {corner.x, corner.y, corner.x + 1, corner.y + 1}, COLOR_WINDOW);
}

// The light edge one pixel wide at the top left, the shadow kButtonShadow
// wide at the bottom right; each shadow line starts one pixel further in,
// so that the two meet on a diagonal.
void drawRaisedEdges(const Canvas& canvas, const Rect& inner) {
    // Both light lines stop one pixel short, leaving the top right and bottom left corners to the
    // shadow.
    fillArea(canvas, {inner.left, inner.top, inner.right - 1, inner.top + 1}, COLOR_BTNHIGHLIGHT);
    fillArea(canvas, {inner.left, inner.top, inner.left + 1, inner.bottom - 1}, COLOR_BTNHIGHLIGHT);
    // With inner {0,0,20,10}, the line for i = 0 fills column 19 from row 0 and row 9 from column
    // 0; a line for i = 1 fills column 18 from row 1 and row 8 from column 1.
    for (int i = 0; i < SystemMetrics::kButtonShadow; ++i) {
        fillArea(canvas, {inner.right - 1 - i, inner.top + i, inner.right - i, inner.bottom}, COLOR_BTNSHADOW);
        fillArea(canvas, {inner.left + i, inner.bottom - 1 - i, inner.right, inner.bottom - i}, COLOR_BTNSHADOW);
    }
}

Rect raisedFace(const Rect& inner) {
    return {inner.left + 1, inner.top + 1, inner.right - SystemMetrics::kButtonShadow,
            inner.bottom - SystemMetrics::kButtonShadow};
}

}  // namespace

void fillArea(const Canvas& canvas, const Rect& area, int colorIndex) {
    user::fillWithSystemColor(canvas.gdi, canvas.dc, area, colorIndex);
}

void frameArea(const Canvas& canvas, const Rect& area, int thickness, int colorIndex) {
    user::frameWithSystemColor(canvas.gdi, canvas.dc, area, thickness, colorIndex);
}

void drawFocusRect(const Canvas& canvas, const Rect& area, int colorIndex) {
    if (area.empty()) return;
    const COLORREF color = user::systemColor(colorIndex);
    auto dot = [&](int x, int y) {
        // Counting from the area's own corner keeps the pattern the same wherever the control
        // lies. An area {0,0,4,3} gets dots at (0,0), (2,0), (0,2), (2,2) and (3,1).
        if ((x - area.left + y - area.top) % 2 == 0) canvas.gdi.setPixel(canvas.dc, x, y, color);
    };
    for (int x = area.left; x < area.right; ++x) {
        dot(x, area.top);
        // An area one pixel high has the same top and bottom row, which is drawn once.
        if (area.bottom - 1 > area.top) dot(x, area.bottom - 1);
    }
    // The corners belong to the rows above, so the sides leave them out.
    for (int y = area.top + 1; y < area.bottom - 1; ++y) {
        dot(area.left, y);
        if (area.right - 1 > area.left) dot(area.right - 1, y);
    }
}

// A negative amount shrinks the area, as insideOutline does.
Rect inflated(const Rect& area, int by) { return {area.left - by, area.top - by, area.right + by, area.bottom + by}; }

Rect centredIn(const Rect& area, Size size) {
    // An odd pixel left over goes to the right or bottom: width 4 in 11 leaves 3 on the left and 4
    // on the right. A size larger than the area sticks out on both sides.
    const int left = area.left + (area.width() - size.width) / 2;
    const int top = area.top + (area.height() - size.height) / 2;
    return {left, top, left + size.width, top + size.height};
}

void drawControlText(const Canvas& canvas, const Rect& bounds, const ControlText& text) {
    if (!text.font || text.text.empty()) return;
    // Disabled text is grey whatever colour was asked for.
    const int colorIndex = text.enabled ? text.colorIndex : COLOR_GRAYTEXT;
    text::drawText(canvas.gdi, canvas.dc, *text.font, bounds, text.text, user::systemColor(colorIndex), text.layout);
}

Size measureControlText(const ControlText& text, int maxWidth) {
    // The same cases that drawControlText skips take up no room.
    if (!text.font || text.text.empty()) return {};
    return text::measureText(*text.font, maxWidth, text.text, text.layout);
}

void drawPushButtonFrame(const Canvas& canvas, const Rect& area, const PushButtonLook& look) {
    drawOutline(canvas, area, look);
    const Rect inner = insideOutline(area, look);
    if (look.pushed) {
        // Pressed in: the shadow falls on the top and left, the face fills the rest.
        const int shift = SystemMetrics::kPushedShift;
        // The three fills meet without overlapping and together cover the whole inner area.
        fillArea(canvas, {inner.left, inner.top, inner.right, inner.top + shift}, COLOR_BTNSHADOW);
        fillArea(canvas, {inner.left, inner.top + shift, inner.left + shift, inner.bottom}, COLOR_BTNSHADOW);
        fillArea(canvas, {inner.left + shift, inner.top + shift, inner.right, inner.bottom}, COLOR_BTNFACE);
        return;
    }
    drawRaisedEdges(canvas, inner);
    fillArea(canvas, raisedFace(inner), COLOR_BTNFACE);
}

Rect pushButtonTextArea(const Rect& area, const PushButtonLook& look) {
    // The raised face is the base even when pushed, so the text area moves but keeps its width,
    // and the text is measured against the same width in both states.
    const Rect face = raisedFace(insideOutline(area, look));
    const int shift = look.pushed ? SystemMetrics::kPushedShift : 0;
    return face.translated(shift, shift);
}

void drawPushButton(const Canvas& canvas, const PushButton& button) {
    drawPushButtonFrame(canvas, button.area, button.look);
    const ControlText text{button.text, button.font, kButtonTextLayout, COLOR_BTNTEXT, button.enabled};
    const Rect textArea = pushButtonTextArea(button.area, button.look);
    const Size size = measureControlText(text, textArea.width());
    // Only the height is centred here; the box keeps the full width, and the layout centres the
    // text across it.
    drawControlText(canvas, centredIn(textArea, {textArea.width(), size.height}), text);
    if (button.focused) drawFocusRect(canvas, pushButtonFocusArea(button), COLOR_BTNTEXT);
}

Rect pushButtonFocusArea(const PushButton& button) {
    const ControlText text{button.text, button.font, kButtonTextLayout};
    const Rect textArea = pushButtonTextArea(button.area, button.look);
    const Size size = measureControlText(text, textArea.width());
    // The margin is cut off where it would leave the text area. With no text the size is zero, and
    // just the margin around the centre remains.
    return intersect(inflated(centredIn(textArea, size), SystemMetrics::kFocusMargin), textArea);
}

}  // namespace velquin::controls
