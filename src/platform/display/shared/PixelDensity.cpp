/*
 * Chooses the whole factor for enlarging the program's screen on a dense monitor, and the reduced
 * screen size that goes with it.
 */
#include "PixelDensity.h"

#include <algorithm>
#include <cstdint>

namespace velquin::shared {

namespace {

constexpr int kPlatformDotsPerInch = 96;
constexpr int kWideWithoutSize = 3200;

}  // namespace

int densityFactor(int widthPixels, std::optional<int> widthMillimetres) {
    if (!widthMillimetres || *widthMillimetres <= 0) return widthPixels >= kWideWithoutSize ? 2 : 1;
    // dots per inch / 96 = pixels * 25.4 / (mm * 96), rounded half up in whole numbers: * 254 / (mm * 960).
    int64_t numerator = int64_t(widthPixels) * 254;
    int64_t denominator = int64_t(*widthMillimetres) * kPlatformDotsPerInch * 10;
    // Adding half the denominator rounds to nearest: 3840 pixels on 600 mm give 975360 / 576000,
    // about 1.69, hence 2.
    int64_t factor = (2 * numerator + denominator) / (2 * denominator);
    return int(std::clamp<int64_t>(factor, 1, 64));
}

Size screenForFactor(Size display, int factor) {
    factor = std::max(factor, 1);
    return {std::max(display.width / factor, 1), std::max(display.height / factor, 1)};
}

}  // namespace velquin::shared
