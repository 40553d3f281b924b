/*
 * Turns keys, clicks and typed characters into an anchor and a caret, then changes the text in
 * replace() or just moves in select(). Both end in keepCaretInView(), which holds firstShown_ at
 * or before the caret. Widths come from the Advance callback through shownWidth(), so hit testing,
 * scrolling and the edge check measure password characters alike.
 */
#include "EditLine.h"

namespace velquin::controls {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isPrintable(uint8_t c) { return c >= 0x20 && c != 0x7F; }
constexpr uint8_t kBackspace = 8;

}  // namespace

EditLine::EditLine(Advance advance) : advance_(std::move(advance)) {}

void EditLine::setView(int width, bool scrolls) {
    viewWidth_ = std::max(width, 0);
    scrolls_ = scrolls;
    keepCaretInView();
}

void EditLine::setAdvance(Advance advance) {
    advance_ = std::move(advance);
    keepCaretInView();
}

void EditLine::setText(std::string_view text) {
    text_ = text.substr(0, kLargestLimit);
    anchor_ = caret_ = firstShown_ = 0;
    modified_ = false;
    keepCaretInView();
}

// Text already longer than a new limit stays; the limit is next looked at when the user types.
void EditLine::setLimit(size_t limit) { limit_ = limit == 0 ? kLargestLimit : std::min(limit, kLargestLimit); }

void EditLine::setPasswordChar(char passwordChar) {
    passwordChar_ = passwordChar;
    keepCaretInView();
}

EditLine::Change EditLine::select(size_t anchor, size_t caret) {
    size_t oldAnchor = anchor_;
    size_t oldCaret = caret_;
    size_t oldFirst = firstShown_;
    anchor_ = std::min(anchor, length());
    caret_ = std::min(caret, length());
    keepCaretInView();
    bool moved = anchor_ != oldAnchor || caret_ != oldCaret || firstShown_ != oldFirst;
    return moved ? Change::Selection : Change::None;
}

// Without extend the anchor goes along with the caret, which drops the selection.
EditLine::Change EditLine::moveCaret(size_t position, bool extend) {
    return select(extend ? anchor_ : position, position);
}

EditLine::Change EditLine::typeCharacter(uint8_t character) {
    if (character == kBackspace) return press(Key::Backspace, false);
    if (!isPrintable(character)) return Change::None;
    char typed = char(character);
    return replace(std::string_view(&typed, 1), true);
}

EditLine::Change EditLine::press(Key key, bool shift) {
    switch (key) {
        case Key::Left:
            // A plain arrow only collapses the selection: with 2 to 5 selected, Left goes to 2 and
            // Right to 5, not one further.
            if (hasSelection() && !shift) return moveCaret(selectionStart(), false);
            return moveCaret(caret_ > 0 ? caret_ - 1 : 0, shift);
        case Key::Right:
            if (hasSelection() && !shift) return moveCaret(selectionEnd(), false);
            return moveCaret(std::min(caret_ + 1, length()), shift);
        case Key::Home: return moveCaret(0, shift);
        case Key::End: return moveCaret(length(), shift);
        case Key::Backspace:
            if (!hasSelection()) {
                if (caret_ == 0) return Change::None;
                // Moving the anchor alone makes a one-character selection for replace() to remove.
                // The check above keeps the unsigned position from wrapping below 0.
                anchor_ = caret_ - 1;
            }
            return replace({}, true);
        case Key::Delete:
            if (!hasSelection()) {
                if (caret_ == length()) return Change::None;
                anchor_ = caret_ + 1;
            }
            return replace({}, true);
    }
    return Change::None;
}

EditLine::Change EditLine::replaceSelection(std::string_view text) { return replace(text, false); }

// With a limit of 10 and 12 characters set by the program, typing over 3 selected ones keeps 9 and
// passes, while typing with nothing selected would give 13 and is refused. A refusal returns
// before the text or the selection changes.
EditLine::Change EditLine::replace(std::string_view text, bool byUser) {
    size_t start = selectionStart();
    size_t end = selectionEnd();
    size_t kept = length() - (end - start);
    // The text never exceeds kLargestLimit, so this subtraction cannot wrap; what does not fit is
    // cut off.
    text = text.substr(0, kLargestLimit - kept);
    // Only growing is refused: a text longer than the limit, or wider than
    // the field, which the program set, can still be shortened.
    if (byUser && text.size() > end - start && kept + text.size() > limit_) return Change::Refused;
    if (byUser && !scrolls_ && !text.empty()) {
        int width = widthOf(0, start) + shownWidth(text) + widthOf(end, length());
        if (width > viewWidth_ && width > widthOf(0, length())) return Change::Refused;
    }
    if (text.empty() && start == end) return Change::None;
    text_.replace(start, end - start, text);
    anchor_ = caret_ = start + text.size();
    modified_ = true;
    keepCaretInView();
    return Change::Text;
}

// The nearest boundary switches at a character's middle. With characters 8 pixels wide and none
// scrolled away, x = 13 lies past the second one's middle at 12, so the boundary is 2, while the
// character under x is 1.
size_t EditLine::find(int x, bool nearest) const {
    if (x < 0) return firstShown_ > 0 ? firstShown_ - 1 : 0;
    int left = 0;
    for (size_t i = firstShown_; i < length(); ++i) {
        int width = advanceOf(i);
        if (nearest ? 2 * (x - left) < width : x < left + width) return i;
        left += width;
    }
    return nearest || length() == 0 ? length() : length() - 1;
}

size_t EditLine::boundaryAt(int x) const { return find(x, true); }

size_t EditLine::characterAt(int x) const { return find(x, false); }

EditLine::Change EditLine::place(size_t position, bool extend) {
    return moveCaret(std::min(position, length()), extend);
}

// The caret lands at the end of the run. In "ab  cd" character 2 is a blank, so both blanks, 2 to
// 4, are selected.
EditLine::Change EditLine::selectWordAt(size_t character) {
    if (passwordChar_ || length() == 0) return place(character, false);
    size_t at = std::min(character, length() - 1);
    bool blank = isBlank(text_[at]);
    size_t start = at;
    while (start > 0 && isBlank(text_[start - 1]) == blank) --start;
    size_t end = at + 1;
    while (end < length() && isBlank(text_[end]) == blank) ++end;
    return select(start, end);
}

int EditLine::xOf(size_t position) const {
    position = std::min(position, length());
    if (position >= firstShown_) return widthOf(firstShown_, position);
    return -widthOf(position, firstShown_);
}

size_t EditLine::shownEnd() const {
    int width = 0;
    for (size_t i = firstShown_; i < length(); ++i)
        if ((width += advanceOf(i)) >= viewWidth_) return i + 1;
    return length();
}

int EditLine::shownWidth(std::string_view text) const {
    if (!advance_) return 0;
    if (passwordChar_) return int(text.size()) * advance_(uint8_t(passwordChar_));
    int width = 0;
    for (char c : text) width += advance_(uint8_t(c));
    return width;
}

bool EditLine::fits(size_t from, size_t to) const {
    int width = 0;
    for (size_t i = from; i < to; ++i)
        if ((width += advanceOf(i)) > viewWidth_) return false;
    return true;
}

// With a width of 30 and characters of 8, a caret at the end of 10 characters has room for three
// before it, so 7 is shown first. After a backspace the caret is at 9, and the first shown moves
// back to 6, since three characters take 24.
void EditLine::keepCaretInView() {
    if (!scrolls_) {
        firstShown_ = 0;
        return;
    }
    firstShown_ = std::min(firstShown_, caret_);
    // The caret may stand on the text area's right edge.
    int width = 0;
    size_t first = caret_;
    while (first > firstShown_ && width + advanceOf(first - 1) <= viewWidth_) width += advanceOf(--first);
    firstShown_ = first;
    while (firstShown_ > 0 && fits(firstShown_ - 1, length())) --firstShown_;
}

}  // namespace velquin::controls
