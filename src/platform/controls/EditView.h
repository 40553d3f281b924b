// How an edit field looks, painted from its state and the system colours
// alone: its text from the first character shown, a margin inside the
// border, the selection in the highlight colours while the field has the
// focus, the text greyed while the field is disabled.
#pragma once

#include "ControlPainting.h"
#include "EditState.h"
#include "base/Geometry.h"
#include "windows.h"

namespace velquin::controls {

class EditView {
public:
    EditView(const user::Window& window, const EditState& state) : window_(window), state_(state) {}

    // Where the text goes, in client coordinates.
    Rect textArea() const;
    Point caretPosition() const;
    // Paints the whole field; the DC clips it to what is to be painted.
    void paint(const Canvas& canvas) const;
    // The part of the field that a change made look different.
    Rect changedSince(const EditState::Shown& before, bool textChanged) const;

private:
    bool highlights() const { return state_.focused && window_.enabled(); }
    void paintPiece(const Canvas& canvas, size_t from, size_t to, bool last, bool selected) const;

    const user::Window& window_;
    const EditState& state_;
};

}  // namespace velquin::controls
