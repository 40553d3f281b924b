// The pieces of the platform's look that controls and the message box
// share: areas in system colours, the push button's outline and edges, the
// dotted focus rectangle and text that greys when its control is disabled.
// Every colour is a COLOR_ index into the system colours.
#pragma once

#include <string_view>

#include "base/Geometry.h"
#include "text/TextDrawing.h"
#include "windows.h"

namespace velquin::gdi {
class Gdi;
}
namespace velquin::text {
class Font;
}

namespace velquin::controls {

// Where a control draws: the GDI and a device context on its client area.
struct Canvas {
    gdi::Gdi& gdi;
    HDC dc;
};

void fillArea(const Canvas& canvas, const Rect& area, int colorIndex);
// A ring of the given thickness just inside the rectangle.
void frameArea(const Canvas& canvas, const Rect& area, int thickness, int colorIndex);
// Every other pixel of the rectangle's outline, starting at its top-left.
void drawFocusRect(const Canvas& canvas, const Rect& area, int colorIndex);
Rect inflated(const Rect& area, int by);
// A rectangle of the given size centred in the area.
Rect centredIn(const Rect& area, Size size);

// Text in its colour, or in COLOR_GRAYTEXT when the control is disabled.
struct ControlText {
    std::string_view text;
    const text::Font* font = nullptr;  // none: nothing is drawn and the text measures 0 x 0
    text::TextLayout layout;
    int colorIndex = COLOR_WINDOWTEXT;
    bool enabled = true;
};
void drawControlText(const Canvas& canvas, const Rect& bounds, const ControlText& text);
Size measureControlText(const ControlText& text, int maxWidth);

struct PushButtonLook {
    bool isDefault = false;
    bool pushed = false;
};
// The black outline with its corners left out (one pixel thicker for the
// default button), the light and shadow edges and the face.
void drawPushButtonFrame(const Canvas& canvas, const Rect& area, const PushButtonLook& look);
// Where a push button's text is centred: the face, moved with it when pushed.
Rect pushButtonTextArea(const Rect& area, const PushButtonLook& look);

// A whole push button, as a dialog's button and a message box's show it.
struct PushButton {
    Rect area;
    PushButtonLook look;
    std::string_view text;
    const text::Font* font = nullptr;
    bool focused = false;
    bool enabled = true;
};
void drawPushButton(const Canvas& canvas, const PushButton& button);
// The dotted rectangle's place: around the text, inside the face.
Rect pushButtonFocusArea(const PushButton& button);

}  // namespace velquin::controls
