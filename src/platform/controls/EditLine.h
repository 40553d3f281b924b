// The text of a single-line edit field and what editing does to it: the
// selection with its caret end, the limit on typing, the modified flag, and
// the first character shown when the text is wider than the field. It has no
// window: the control feeds it keys and clicks, tells the parent what
// changed, and paints what it describes.
//
// Positions are character boundaries, 0 to the text's length. x positions
// count in pixels from the left of the text area, from the first character
// shown; a password field measures its password characters.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velquin::controls {

class EditLine {
public:
    // The platform's limit on typing until the program sets one, and the largest it can set.
    static constexpr size_t kDefaultLimit = 30000;
    static constexpr size_t kLargestLimit = 65535;

    // The width of one character in pixels.
    using Advance = std::function<int(uint8_t)>;

    enum class Key { Left, Right, Home, End, Backspace, Delete };

    // What an operation did, which decides what the parent hears.
    enum class Change {
        None,
        Selection,  // the caret or the selection moved
        Text,       // the text changed
        Refused,    // typing was refused at the limit or at the field's edge
    };

    explicit EditLine(Advance advance = {});

    // The field's text area: its width, and whether the text scrolls
    // sideways (without, typing stops at the right edge).
    void setView(int width, bool scrolls);
    void setAdvance(Advance advance);

    // The program's text: not cut by the limit (but by the largest text a
    // field holds), the caret at its start, not modified.
    void setText(std::string_view text);
    const std::string& text() const { return text_; }
    size_t length() const { return text_.size(); }

    // 0 means the largest.
    void setLimit(size_t limit);
    size_t limit() const { return limit_; }
    // 0 shows the text itself.
    void setPasswordChar(char passwordChar);
    char passwordChar() const { return passwordChar_; }
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    size_t selectionStart() const { return std::min(anchor_, caret_); }
    size_t selectionEnd() const { return std::max(anchor_, caret_); }
    bool hasSelection() const { return anchor_ != caret_; }
    size_t caret() const { return caret_; }
    // Anchor and caret are clamped to the text; the caret is the active end.
    Change select(size_t anchor, size_t caret);

    // The user's editing. A typed character of code page 1252 inserts when it
    // is printable (0x20 and up, but not 0x7F), backspace (8) is the key,
    // and other control characters do nothing.
    Change typeCharacter(uint8_t character);
    Change press(Key key, bool shift);
    // The program's EM_REPLACESEL: like typing, but the limit does not apply.
    Change replaceSelection(std::string_view text);

    // The pointer: the boundary nearest to an x position (left of the text
    // area, the one before the first shown), the character under it, the
    // caret placed at a boundary (or the selection extended to it), and the
    // word or the run of blanks a character belongs to (a password field has
    // no words: the caret goes before the character).
    size_t boundaryAt(int x) const;
    size_t characterAt(int x) const;
    Change place(size_t position, bool extend);
    Change selectWordAt(size_t character);

    // What the field shows: the first character, the character shown for
    // each, and where a boundary lies.
    size_t firstShown() const { return firstShown_; }
    char shownChar(size_t index) const { return passwordChar_ ? passwordChar_ : text_[index]; }
    // Also for boundaries before the first shown (negative x).
    int xOf(size_t position) const;
    // One past the last character that shows, wholly or in part.
    size_t shownEnd() const;

private:
    Change replace(std::string_view text, bool byUser);
    Change moveCaret(size_t position, bool extend);
    int advanceOf(size_t index) const { return shownWidth(std::string_view(text_).substr(index, 1)); }
    // The width of text as the field would show it.
    int shownWidth(std::string_view text) const;
    int widthOf(size_t from, size_t to) const { return shownWidth(std::string_view(text_).substr(from, to - from)); }
    bool fits(size_t from, size_t to) const;
    // The boundary (nearest) or the character (under) at x, from the first shown.
    size_t find(int x, bool nearest) const;
    // Scrolls the least that shows the caret, and no further right than
    // needed to fill the field.
    void keepCaretInView();

    Advance advance_;
    std::string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
    size_t firstShown_ = 0;
    size_t limit_ = kDefaultLimit;
    char passwordChar_ = 0;
    bool modified_ = false;
    int viewWidth_ = 0;
    bool scrolls_ = true;
};

}  // namespace velquin::controls
