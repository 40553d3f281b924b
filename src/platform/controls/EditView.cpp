/*
 * Paints the field in up to three pieces, cut where the selection starts and ends, and works out
 * which part to repaint after a change. Both take their x positions from EditLine::xOf() plus the
 * margin, so the text, the highlight, the caret and the repainted area line up. A caller takes
 * EditState::shown() before the change and passes it to changedSince() afterwards.
 */
#include "EditView.h"

#include <algorithm>
#include <string>

#include "text/Font.h"
#include "user/SystemMetrics.h"

namespace velquin::controls {

namespace {
constexpr int kMargin = user::SystemMetrics::kEditMargin;
}

Rect EditView::textArea() const {
    Rect client = window_.clientRect();
    return {kMargin, kMargin, client.right - kMargin, client.bottom - kMargin};
}

Point EditView::caretPosition() const { return {kMargin + state_.line.xOf(state_.line.caret()), kMargin}; }

void EditView::paint(const Canvas& canvas) const {
    fillArea(canvas, window_.clientRect(), COLOR_WINDOW);
    if (!state_.font) return;
    const EditLine& line = state_.line;
    const size_t first = line.firstShown();
    const size_t end = line.shownEnd();
    // The pieces before, in and after the selection; with no selection shown, one.
    const bool selection = highlights() && line.hasSelection();
    // Clamping drops what is scrolled away: with 2 to 9 shown and 0 to 5 selected, the cuts are 2,
    // 2, 5, 9. The first piece is empty and skipped, and the middle one, 2 to 5, is highlighted.
    const size_t cuts[] = {first, selection ? std::clamp(line.selectionStart(), first, end) : end,
                           selection ? std::clamp(line.selectionEnd(), first, end) : end, end};
    for (int piece = 0; piece < 3; ++piece)
        if (cuts[piece] < cuts[piece + 1])
            paintPiece(canvas, cuts[piece], cuts[piece + 1], cuts[piece + 1] == end, piece == 1);
}

void EditView::paintPiece(const Canvas& canvas, size_t from, size_t to, bool last, bool selected) const {
    const EditLine& line = state_.line;
    const Rect area = textArea();
    int left = area.left + line.xOf(from);
    // The last piece may draw up to the area's right edge, but its highlight below still ends with
    // its text.
    int right = last ? area.right : area.left + line.xOf(to);
    Rect bounds = intersect({left, area.top, right, area.bottom}, area);
    if (selected) {
        Rect band{left, area.top, area.left + line.xOf(to), area.top + state_.font->height()};
        fillArea(canvas, intersect(bounds, band), COLOR_HIGHLIGHT);
    }
    std::string shown;
    for (size_t i = from; i < to; ++i) shown += line.shownChar(i);
    ControlText text{shown, state_.font, {text::Align::Left, false, false}, COLOR_WINDOWTEXT, window_.enabled()};
    if (selected) text.colorIndex = COLOR_HIGHLIGHTTEXT;
    drawControlText(canvas, bounds, text);
}

Rect EditView::changedSince(const EditState::Shown& before, bool textChanged) const {
    const EditLine& line = state_.line;
    const Rect client = window_.clientRect();
    if (before.firstShown != line.firstShown()) return client;
    const size_t start = line.selectionStart();
    const size_t end = line.selectionEnd();
    size_t from = std::min(before.start, start);
    size_t to = line.length();
    if (!textChanged) {
        // Only the selection moved: what changed lies between its old and new ends.
        if (!highlights() || (before.start == before.end && start == end)) return {};
        // With one end unmoved, only the stretch the other end crossed is repainted: 2 to 5
        // growing to 2 to 8 gives 5 to 8, and 3 to 8 shrinking to 5 to 8 gives 3 to 5.
        if (before.start == start) from = std::min(before.end, end);
        to = before.end != end ? std::max(before.end, end) : std::max(before.start, start);
    }
    // A pixel either side, for glyphs that reach past their cell.
    int left = kMargin + line.xOf(from) - 1;
    int right = textChanged ? client.right : kMargin + line.xOf(to) + 1;
    return intersect({left, 0, right, client.bottom}, client);
}

}  // namespace velquin::controls
