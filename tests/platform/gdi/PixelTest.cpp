/*
 * Fills, copies and compares the small screen on which the GDI tests draw. A Pixels value holds
 * the screen row by row without gaps, pixel (x, y) at y * width + x, and the copies, the
 * comparison and the pictures written as text all rely on that layout. A test usually lays a
 * ground, selects a pen or brush, draws, and then compares the screen with a picture that it
 * computed or spelled out.
 */
#include "PixelTest.h"

#include <cstdio>

namespace velquin::testing {

void GdiTest::fillPattern() {
    // For example, (0, 0) holds 0x102030, (1, 0) holds 0x1B2735 and (0, 1) holds 0x1F4763; the
    // mask drops what carries out of red.
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            screen().at(x, y) = (0x102030u + uint32_t(x) * 0x0B0705u + uint32_t(y) * 0x050D11u * 3u) & 0xFFFFFF;
}

void GdiTest::fill(uint32_t color) {
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) screen().at(x, y) = color;
}

Pixels GdiTest::snapshot() { return Pixels(screen().data(), screen().data() + width() * height()); }

// The length is not checked here: pixels must hold no more than the screen does, as a snapshot of
// it does.
void GdiTest::restore(const Pixels& pixels) { std::copy(pixels.begin(), pixels.end(), screen().data()); }

::testing::AssertionResult GdiTest::screenIs(const Pixels& expected) {
    // Checked first, since the loop below indexes expected by the size of the screen.
    if (expected.size() != size_t(width() * height()))
        return ::testing::AssertionFailure() << "expected picture has " << expected.size() << " pixels";
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            const uint32_t actual = screen().at(x, y);
            const uint32_t wanted = expected[size_t(y * width() + x)];
            if (actual != wanted) {
                char text[120];
                std::snprintf(text, sizeof text, "first wrong pixel at (%d, %d) holds 0x%06X, expected 0x%06X", x, y,
                              actual, wanted);
                return ::testing::AssertionFailure() << text;
            }
        }
    return ::testing::AssertionSuccess();
}

Pixels GdiTest::art(std::initializer_list<std::string> rows, const std::map<char, uint32_t>& legend) {
    Pixels pixels;
    // A character that the legend lacks makes at() throw.
    for (const std::string& row : rows)
        for (char c : row) pixels.push_back(legend.at(c));
    return pixels;
}

void GdiTest::usePen(uint32_t color) {
    // The replaced object is no longer selected; a stock one survives deletion.
    HGDIOBJ old = gdi().selectObject(dc, gdi().createPen(PS_SOLID, 1, gdi::Surface::toColorRef(color)));
    gdi().deleteObject(old);
}

void GdiTest::useBrush(uint32_t color) {
    // The old brush can be deleted only after the new one has taken its place in the DC.
    HGDIOBJ old = gdi().selectObject(dc, gdi().createSolidBrush(gdi::Surface::toColorRef(color)));
    gdi().deleteObject(old);
}

void GdiTest::useHollowBrush() {
    HGDIOBJ old = gdi().selectObject(dc, gdi().stockObject(NULL_BRUSH));
    gdi().deleteObject(old);
}

}  // namespace velquin::testing
