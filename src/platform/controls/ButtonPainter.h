// How a button shows its state: push buttons with their outline and edges,
// check boxes and radio buttons with their mark beside the text, group
// boxes as a frame whose top line the text breaks. Painting reads the
// window, the state and the system colours, nothing else.
#pragma once

#include "ButtonState.h"
#include "ControlPainting.h"
#include "base/Geometry.h"

namespace velquin::controls {

void paintButton(const Canvas& canvas, const user::Window& window, const ButtonState& state);

// The parts that a change of the state repaints, in client coordinates.
// The check box's square or the radio button's circle: its mark and its pushed look.
Rect buttonMarkArea(const user::Window& window);
// Where the dotted focus rectangle goes.
Rect buttonFocusArea(const user::Window& window, const ButtonState& state);

}  // namespace velquin::controls
