/*
 * Converts dialog units to pixels from a font's average width and height.
 */
#include "DialogUnits.h"

#include "text/Font.h"

namespace velquin::dialogs {

namespace {
// a * b / c, rounded half away from zero.
int mulDiv(int a, int b, int c) {
    long long product = (long long)a * b;
    // At base width 6, 7 units give (42 + 2) / 4 = 11 for 10.5, and -7 units give -11.
    long long half = c / 2;
    return int(product >= 0 ? (product + half) / c : (product - half) / c);
}
}  // namespace

DialogUnits DialogUnits::of(const text::Font& font) { return {font.averageWidth(), font.height()}; }

int DialogUnits::toPixelsX(int units) const { return mulDiv(units, baseWidth_, 4); }
int DialogUnits::toPixelsY(int units) const { return mulDiv(units, baseHeight_, 8); }

Rect DialogUnits::toPixels(int x, int y, int width, int height) const {
    int left = toPixelsX(x);
    int top = toPixelsY(y);
    // Sizes are rounded apart from positions, so equal widths stay equal anywhere.
    return {left, top, left + toPixelsX(width), top + toPixelsY(height)};
}

}  // namespace velquin::dialogs
