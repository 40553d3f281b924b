#include "SystemIcons.h"

namespace velquin::kernel {

namespace {

// Indices into the standard palette.
constexpr BYTE kBlack = 0;
constexpr BYTE kRed = 9;
constexpr BYTE kYellow = 11;
constexpr BYTE kWhite = 15;
constexpr BYTE kTransparent = 16;

constexpr int absolute(int value) { return value < 0 ? -value : value; }

// Shapes are tested at pixel centres in doubled coordinates: -31 to 31 across
// the 32 pixels, 0 on the icon's middle line.
constexpr int doubledCentre(int pixel) { return 2 * pixel + 1 - 32; }

// A yellow warning triangle with a black edge, a black bar and a dot below it.
constexpr ICONRESOURCE makeExclamation() {
    ICONRESOURCE icon{kExclamationIconId, {}};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int across = absolute(doubledCentre(x));
            int down = 2 * y + 1;  // 1 to 63 from the top edge
            // The sides rise one pixel in two rows, from the apex at row 1 to the base at row 30.
            bool inside = down >= 2 && down <= 61 && 2 * across <= down;
            bool edge = inside && (down >= 59 || 2 * across >= down - 6);
            bool bar = across <= 3 && down >= 21 && down <= 41;
            bool dot = across <= 3 && down >= 47 && down <= 53;
            BYTE colour = kTransparent;
            if (inside) colour = (edge || bar || dot) ? kBlack : kYellow;
            icon.pixels[y][x] = colour;
        }
    }
    return icon;
}

// A red octagon with a black edge and a white cross.
constexpr ICONRESOURCE makeHand() {
    ICONRESOURCE icon{kHandIconId, {}};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int dx = absolute(doubledCentre(x));
            int dy = absolute(doubledCentre(y));
            bool inside = dx <= 31 && dy <= 31 && dx + dy <= 44;
            bool interior = dx <= 27 && dy <= 27 && dx + dy <= 38;
            bool cross = dx <= 15 && dy <= 15 && absolute(dx - dy) <= 4;
            BYTE colour = kTransparent;
            if (inside) colour = !interior ? kBlack : cross ? kWhite : kRed;
            icon.pixels[y][x] = colour;
        }
    }
    return icon;
}

constexpr ICONRESOURCE kExclamation = makeExclamation();
constexpr ICONRESOURCE kHand = makeHand();

}  // namespace

const ICONRESOURCE& exclamationIcon() { return kExclamation; }
const ICONRESOURCE& handIcon() { return kHand; }

}  // namespace velquin::kernel
