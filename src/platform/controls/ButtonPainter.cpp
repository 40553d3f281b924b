/*
 * Draws a button from its window's style and text and its current state, and tells the procedure
 * which area to repaint when that state changes. paintButton chooses one of three ways by kind: a
 * push button is described and drawn by shared code, a group box gets a frame and text, and the
 * other kinds get a mark with text beside it. Painting and the area queries use the same layout
 * functions, so a reported area matches what is drawn there. Nothing is kept between calls;
 * layouts are worked out afresh from the window.
 */
#include "ButtonPainter.h"

#include "ControlClass.h"
#include "gdi/Gdi.h"
#include "text/Font.h"
#include "user/SystemColors.h"
#include "user/SystemMetrics.h"

namespace velquin::controls {

using user::SystemMetrics;

namespace {

// --- Where the parts go ---------------------------------------------------------------

const text::TextLayout kOneLine{text::Align::Left, false, true};

// Both paintButton and buttonFocusArea use this description, which keeps the focus rectangle that
// is repainted in step with the button that is drawn.
PushButton pushButtonOf(const user::Window& window, const ButtonState& state) {
    PushButton button;
    button.area = window.clientRect();
    button.look = {buttonKind(window.style) == ButtonKind::DefaultPushButton, state.pushed};
    button.text = window.text;
    button.font = fontOf(window);
    button.focused = state.focused;
    button.enabled = window.enabled();
    return button;
}

bool textOnTheLeft(const user::Window& window) { return (window.style & BS_LEFTTEXT) != 0; }

// A check box's or radio button's text: one line beside the mark, centred
// in the height, cut off where the control ends.
struct MarkedLayout {
    // The square for the cross or the radio circle, at the left end of the control or, with
    // BS_LEFTTEXT, at the right.
    Rect mark;
    Rect textBounds;  // the room beside the mark, as high as the line
    Rect text;        // the line's own extent
};

// Measuring and drawing both start from this description; a font or layout changed in one place
// alone would put the line off its measured extent.
ControlText markedText(const user::Window& window) {
    return {window.text, fontOf(window), kOneLine, COLOR_WINDOWTEXT, window.enabled()};
}

MarkedLayout markedLayout(const user::Window& window) {
    const Rect area = window.clientRect();
    const int size = SystemMetrics::kCheckBox;
    const int gap = SystemMetrics::kCheckTextGap;
    MarkedLayout layout;
    const int markLeft = textOnTheLeft(window) ? area.right - size : area.left;
    // Integer division gives an odd spare pixel to the space below the mark. The text is centred
    // the same way further down.
    const int markTop = area.top + (area.height() - size) / 2;
    layout.mark = {markLeft, markTop, markLeft + size, markTop + size};
    const Rect beside = textOnTheLeft(window) ? Rect{area.left, area.top, area.right - size - gap, area.bottom}
                                              : Rect{area.left + size + gap, area.top, area.right, area.bottom};
    const Size extent = measureControlText(markedText(window), beside.width());
    const int textTop = beside.top + (beside.height() - extent.height) / 2;
    layout.textBounds = {beside.left, textTop, beside.right, textTop + extent.height};
    layout.text = {beside.left, textTop, beside.left + extent.width, textTop + extent.height};
    return layout;
}

// A group box's frame starts halfway down its text's line.
struct GroupLayout {
    Rect frame;
    // Stays an empty rectangle when the box has no text, so the top line is then unbroken.
    Rect gap;  // where the text breaks the top line
    Rect text;
};

ControlText groupText(const user::Window& window) {
    return {window.text, fontOf(window), kOneLine, COLOR_WINDOWTEXT, window.enabled()};
}

GroupLayout groupLayout(const user::Window& window) {
    const Rect area = window.clientRect();
    const ControlText text = groupText(window);
    // Without a font the line height is 0, and the frame then starts at the very top of the
    // control. With a line of 16 it starts 8 pixels down, level with the middle of the text.
    const int lineHeight = text.font ? text.font->height() : 0;
    GroupLayout layout;
    layout.frame = {area.left, area.top + lineHeight / 2, area.right, area.bottom};
    const Size extent = measureControlText(text, area.width());
    const int left = area.left + SystemMetrics::kGroupIndent;
    layout.text = {left, area.top, left + extent.width, area.top + lineHeight};
    if (extent.width > 0)
        layout.gap = {left - SystemMetrics::kGroupTextGap, area.top, layout.text.right + SystemMetrics::kGroupTextGap,
                      area.top + lineHeight};
    return layout;
}

// --- The marks ------------------------------------------------------------------------------

void drawCross(const Canvas& canvas, const Rect& inside, int colorIndex) {
    const COLORREF color = user::systemColor(colorIndex);
    // The shorter side is used so that both diagonals run at 45 degrees and stay inside the area.
    const int size = std::min(inside.width(), inside.height());
    // Each row sets one pixel of either diagonal. For a size of 5, row 0 sets columns 0 and 4, and
    // row 2 sets column 2 twice.
    for (int i = 0; i < size; ++i) {
        canvas.gdi.setPixel(canvas.dc, inside.left + i, inside.top + i, color);
        canvas.gdi.setPixel(canvas.dc, inside.left + size - 1 - i, inside.top + i, color);
    }
}

void paintCheckMark(const Canvas& canvas, const Rect& box, const ButtonState& state) {
    // A pushed box is shown by a border of double width, which grows inwards, so the mark's outer
    // size does not change.
    const int border = state.pushed ? 2 * SystemMetrics::kBorder : SystemMetrics::kBorder;
    frameArea(canvas, box, border, COLOR_WINDOWFRAME);
    const Rect inside = inflated(box, -border);
    fillArea(canvas, inside, COLOR_WINDOW);
    // The cross runs corner to corner inside the one-pixel border, pushed or not.
    const Rect crossArea = inflated(box, -SystemMetrics::kBorder);
    // The cross comes after the fill, which would otherwise wipe it out. In a pushed box its ends
    // also lie over the inner ring of the thicker border. An unchecked box matches neither test
    // and stays blank.
    if (state.check == BST_CHECKED) drawCross(canvas, crossArea, COLOR_WINDOWTEXT);
    if (state.check == BST_INDETERMINATE) drawCross(canvas, crossArea, COLOR_GRAYTEXT);
}

// Whether the pixel's centre lies inside the circle of this diameter
// centred in a square of the given size.
bool insideCircle(int x, int y, int square, int diameter) {
    const double centre = square / 2.0;
    // The half moves from the pixel's corner to its centre, which keeps the circle symmetrical. In
    // a square of 12, columns 0 and 11 lie at -5.5 and 5.5 from the centre. Pixel 0, 0 then gives
    // 60.5 against a squared radius of 36 and is outside.
    const double dx = x + 0.5 - centre;
    const double dy = y + 0.5 - centre;
    const double radius = diameter / 2.0;
    return dx * dx + dy * dy <= radius * radius;
}

void paintRadioMark(const Canvas& canvas, const Rect& box, const ButtonState& state) {
    const int square = box.width();
    const int ring = state.pushed ? 2 * SystemMetrics::kBorder : SystemMetrics::kBorder;
    const COLORREF frame = user::systemColor(COLOR_WINDOWFRAME);
    const COLORREF face = user::systemColor(COLOR_WINDOW);
    const COLORREF dot = user::systemColor(COLOR_WINDOWTEXT);
    for (int y = 0; y < square; ++y)
        for (int x = 0; x < square; ++x) {
            // Pixels beyond the circle are left alone and keep the background that paintMarked
            // filled beforehand.
            if (!insideCircle(x, y, square, square)) continue;
            // The frame colour is what remains between the full circle and one smaller by the ring
            // on both sides: a square of 12 with a ring of 2 has a face of diameter 8. The dot is
            // decided last and replaces the face.
            COLORREF color = insideCircle(x, y, square, square - 2 * ring) ? face : frame;
            if (state.check != BST_UNCHECKED && insideCircle(x, y, square, SystemMetrics::kRadioDot)) color = dot;
            canvas.gdi.setPixel(canvas.dc, box.left + x, box.top + y, color);
        }
}

// --- Each kind --------------------------------------------------------------------------------

void paintMarked(const Canvas& canvas, const user::Window& window, const ButtonState& state) {
    const MarkedLayout layout = markedLayout(window);
    // The fill must come first: it removes the old mark, text and focus rectangle and supplies the
    // corners around a radio button's circle.
    fillArea(canvas, window.clientRect(), COLOR_WINDOW);
    if (buttonKind(window.style) == ButtonKind::RadioButton)
        paintRadioMark(canvas, layout.mark, state);
    else
        paintCheckMark(canvas, layout.mark, state);
    drawControlText(canvas, layout.textBounds, markedText(window));
    // Drawn last so that it lies over the background and text. Its area comes from the function
    // the procedure uses to repaint a focus change.
    if (state.focused) drawFocusRect(canvas, buttonFocusArea(window, state), COLOR_WINDOWTEXT);
}

// The box's inside belongs to the controls in it: only the frame and the text are painted.
void paintGroup(const Canvas& canvas, const user::Window& window) {
    const GroupLayout layout = groupLayout(window);
    const Rect area = window.clientRect();
    // The text's line is the box's own, so that a shorter text leaves nothing of a longer one.
    fillArea(canvas, {area.left, area.top, area.right, layout.text.bottom}, COLOR_WINDOW);
    frameArea(canvas, layout.frame, SystemMetrics::kBorder, COLOR_WINDOWFRAME);
    // The frame is drawn whole and then broken here, so this fill has to follow frameArea and
    // precede the text.
    fillArea(canvas, layout.gap, COLOR_WINDOW);
    drawControlText(canvas, layout.text, groupText(window));
}

}  // namespace

// The state has no effect on a group box, whose branch does not receive it.
void paintButton(const Canvas& canvas, const user::Window& window, const ButtonState& state) {
    const ButtonKind kind = buttonKind(window.style);
    if (isPushButton(kind))
        drawPushButton(canvas, pushButtonOf(window, state));
    else if (kind == ButtonKind::GroupBox)
        paintGroup(canvas, window);
    else
        paintMarked(canvas, window, state);
}

Rect buttonMarkArea(const user::Window& window) {
    const ButtonKind kind = buttonKind(window.style);
    // Pushing changes the look of the whole push button, so all of it needs repainting. For the
    // marked kinds the mark alone is enough, and the text beside it is spared.
    if (isPushButton(kind) || kind == ButtonKind::GroupBox) return window.clientRect();
    return markedLayout(window).mark;
}

Rect buttonFocusArea(const user::Window& window, const ButtonState& state) {
    const ButtonKind kind = buttonKind(window.style);
    if (isPushButton(kind)) return pushButtonFocusArea(pushButtonOf(window, state));
    // A group box shows no focus, so there is no area to report.
    if (kind == ButtonKind::GroupBox) return {};
    // The margin can reach past the control's edge: text starting at 0 with a margin of 1 would
    // begin at -1. Clipping keeps the rectangle's sides visible within the client area.
    return intersect(inflated(markedLayout(window).text, SystemMetrics::kFocusMargin), window.clientRect());
}

}  // namespace velquin::controls
