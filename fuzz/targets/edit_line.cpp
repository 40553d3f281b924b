// A single-line field's text model under any sequence of editing: the
// selection lies in the text, typing never grows the text past the limit
// (nor, without scrolling, past the field's width), every change of the text
// is reported as one, and a scrolling field keeps its caret in view.
// Input: VIEW LIMIT FLAGS, then two bytes for each step: what it does and
// its argument. VIEW is the field's width in pixels, LIMIT its limit, the
// low bit of FLAGS scrolling and the next a password character.
#include <algorithm>
#include <string>

#include "FuzzTarget.h"
#include "controls/EditLine.h"

using namespace velquin;
using controls::EditLine;

namespace {

// Widths as a real font has them: narrow, wide and empty characters.
int advance(uint8_t c) { return c % 7 == 0 ? 0 : 3 + c % 9; }

EditLine::Change step(EditLine& line, uint8_t what, uint8_t argument) {
    static const EditLine::Key keys[] = {EditLine::Key::Left, EditLine::Key::Right,     EditLine::Key::Home,
                                         EditLine::Key::End,  EditLine::Key::Backspace, EditLine::Key::Delete};
    switch (what % 7) {
        case 0: return line.typeCharacter(argument);
        case 1: return line.press(keys[argument % 6], argument & 0x80);
        case 2: return line.select(argument & 0x0F, argument >> 4);
        case 3: return line.place(line.boundaryAt(int(argument) - 40), argument & 1);
        case 4: return line.selectWordAt(line.characterAt(int(argument) - 40));
        case 5: return line.replaceSelection(std::string(argument % 4, char(argument)));
        default: line.setText(std::string(argument % 8, char('a' + argument % 3))); return EditLine::Change::Text;
    }
}

}  // namespace

VELQUIN_FUZZ_TARGET(edit_line) {
    if (size < 3) return;
    EditLine line(advance);
    const int view = data[0];
    const bool scrolls = data[2] & 1;
    line.setView(view, scrolls);
    line.setLimit(data[1]);
    if (data[2] & 2) line.setPasswordChar('*');
    for (size_t i = 3; i + 1 < size; i += 2) {
        const std::string before = line.text();
        const int widthBefore = line.xOf(line.length()) - line.xOf(0);
        const bool typing = data[i] % 7 == 0;
        EditLine::Change change = step(line, data[i], data[i + 1]);
        FUZZ_CHECK(line.selectionEnd() <= line.length());
        FUZZ_CHECK(line.firstShown() <= line.caret());
        FUZZ_CHECK(line.text() == before || change == EditLine::Change::Text);
        if (typing && line.length() > before.size()) {
            FUZZ_CHECK(line.length() <= line.limit());
            int width = line.xOf(line.length()) - line.xOf(0);
            FUZZ_CHECK(scrolls || width <= view || width <= widthBefore);
        }
        if (scrolls && line.caret() > line.firstShown())
            FUZZ_CHECK(line.xOf(line.caret()) <= std::max(view, line.xOf(line.firstShown() + 1)));
    }
}
