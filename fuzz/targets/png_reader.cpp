// A PNG file of any bytes: it is read or refused, and a refused one leaves
// the screen as it was.
#include "FuzzTarget.h"
#include "gdi/PngFile.h"
#include "gdi/Surface.h"

using namespace velquin;

VELQUIN_FUZZ_TARGET(png_reader) {
    gdi::Surface screen(7, 5);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) screen.at(x, y) = uint32_t(x * 31 + y * 977) & 0xFFFFFF;
    gdi::Surface before(7, 5);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) before.at(x, y) = screen.at(x, y);

    gdi::PngResult read = gdi::readPngBytesInto(screen, fuzz::asText(data, size), "fuzz.png");
    if (read.ok) return;
    FUZZ_CHECK(!read.error.empty());
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) FUZZ_CHECK(screen.at(x, y) == before.at(x, y));
}
