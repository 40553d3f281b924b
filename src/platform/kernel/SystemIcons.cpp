#include "SystemIcons.h"

#include <cstddef>

namespace velquin::kernel {

namespace {

// Indices into the standard palette.
constexpr BYTE kBlack = 0;
constexpr BYTE kNavy = 4;
constexpr BYTE kRed = 9;
constexpr BYTE kYellow = 11;
constexpr BYTE kWhite = 15;
constexpr BYTE kTransparent = 16;

constexpr int absolute(int value) { return value < 0 ? -value : value; }

// Shapes are tested at pixel centres in doubled coordinates: -31 to 31 across
// the 32 pixels, 0 on the icon's middle line.
constexpr int doubledCentre(int pixel) { return 2 * pixel + 1 - 32; }

// An icon whose every pixel takes the colour that shape gives for its column and row.
template <typename Shape>
constexpr ICONRESOURCE drawn(UINT id, Shape shape) {
    ICONRESOURCE icon{id, {}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) icon.pixels[y][x] = shape(x, y);
    return icon;
}

// A yellow warning triangle with a black edge, a black bar and a dot below it.
constexpr BYTE exclamation(int x, int y) {
    int across = absolute(doubledCentre(x));
    int down = 2 * y + 1;  // 1 to 63 from the top edge
    // The sides rise one pixel in two rows, from the apex at row 1 to the base at row 30.
    bool inside = down >= 2 && down <= 61 && 2 * across <= down;
    bool edge = inside && (down >= 59 || 2 * across >= down - 6);
    bool bar = across <= 3 && down >= 21 && down <= 41;
    bool dot = across <= 3 && down >= 47 && down <= 53;
    if (!inside) return kTransparent;
    return (edge || bar || dot) ? kBlack : kYellow;
}

// A red octagon with a black edge and a white cross.
constexpr BYTE hand(int x, int y) {
    int dx = absolute(doubledCentre(x));
    int dy = absolute(doubledCentre(y));
    bool inside = dx <= 31 && dy <= 31 && dx + dy <= 44;
    bool interior = dx <= 27 && dy <= 27 && dx + dy <= 38;
    bool cross = dx <= 15 && dy <= 15 && absolute(dx - dy) <= 4;
    if (!inside) return kTransparent;
    return !interior ? kBlack : cross ? kWhite : kRed;
}

// A window: a black outline, a blue caption bar, a white inside.
constexpr BYTE application(int x, int y) {
    bool inside = x >= 1 && x <= 30 && y >= 3 && y <= 28;
    bool edge = x == 1 || x == 30 || y == 3 || y == 28 || y == 9;
    if (!inside) return kTransparent;
    return edge ? kBlack : y < 9 ? kNavy : kWhite;
}

// Marks drawn on a round sign, "X" for ink.
constexpr char kQuestionMark[16][11] = {
    "..XXXXXX..", ".XXXXXXXX.", "XXX....XXX", "XXX....XXX", ".......XXX", "......XXX.", ".....XXX..", "....XXX...",
    "....XXX...", "....XXX...", "..........", "..........", "....XXX...", "....XXX...", "....XXX...", "..........",
};
constexpr char kInformationMark[16][7] = {
    "..XX..", "..XX..", "......", "......", "XXXX..", "..XX..", "..XX..", "..XX..",
    "..XX..", "..XX..", "..XX..", "..XX..", "..XX..", "..XX..", "XXXXXX", "......",
};

// A white disc with a black edge and a mark in its middle.
template <size_t Rows, size_t Columns>
constexpr auto roundSign(const char (&mark)[Rows][Columns], BYTE ink) {
    return [&mark, ink](int x, int y) -> BYTE {
        constexpr int width = int(Columns) - 1;  // the NUL of each row
        int mx = x - (32 - width) / 2;
        int my = y - (32 - int(Rows)) / 2;
        if (mx >= 0 && my >= 0 && mx < width && my < int(Rows) && mark[my][mx] == 'X') return ink;
        int distance = doubledCentre(x) * doubledCentre(x) + doubledCentre(y) * doubledCentre(y);
        if (distance > 29 * 29) return kTransparent;
        return distance > 25 * 25 ? kBlack : kWhite;
    };
}

constexpr ICONRESOURCE kExclamation = drawn(kExclamationIconId, exclamation);
constexpr ICONRESOURCE kHand = drawn(kHandIconId, hand);
constexpr ICONRESOURCE kQuestion = drawn(kQuestionIconId, roundSign(kQuestionMark, kNavy));
constexpr ICONRESOURCE kAsterisk = drawn(kAsteriskIconId, roundSign(kInformationMark, kNavy));
constexpr ICONRESOURCE kApplication = drawn(kApplicationIconId, application);

constexpr const ICONRESOURCE* kAll[] = {&kExclamation, &kHand, &kQuestion, &kAsterisk, &kApplication};

}  // namespace

const ICONRESOURCE& exclamationIcon() { return kExclamation; }
const ICONRESOURCE& handIcon() { return kHand; }
std::span<const ICONRESOURCE* const> systemIcons() { return kAll; }

}  // namespace velquin::kernel
