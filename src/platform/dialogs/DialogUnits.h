// Dialog units: a template's positions and sizes in quarters of the dialog
// font's base width and eighths of its height.
#pragma once

#include "base/Geometry.h"

namespace velquin::text {
class Font;
}

namespace velquin::dialogs {

class DialogUnits {
public:
    DialogUnits(int baseWidth, int baseHeight) : baseWidth_(baseWidth), baseHeight_(baseHeight) {}
    static DialogUnits of(const text::Font& font);

    int baseWidth() const { return baseWidth_; }
    int baseHeight() const { return baseHeight_; }
    // Rounded to the nearest pixel, as the platform's MulDiv rounds.
    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    Rect toPixels(int x, int y, int width, int height) const;

private:
    int baseWidth_;
    int baseHeight_;
};

}  // namespace velquin::dialogs
