// What a window shows of the program's screen: a copy of the program's pixels
// as last shown, so that a present sends only the pixels that really changed
// (found by a ScreenDifference against the copy), and the drawing of them,
// scaled, into the picture the display shows from.
#pragma once

#include <cstdint>
#include <vector>

#include "PixelRows.h"
#include "ScreenDifference.h"
#include "ScreenScaling.h"
#include "base/Geometry.h"

namespace velquin::shared {

class ShownScreen {
public:
    explicit ShownScreen(Size program);

    // Takes the changed pixels that differ from the copy, draws them into
    // the picture and adds the picture's rectangles that changed to `sent`.
    void update(const gdi::Surface& screen, const gdi::Surface::Changes& changes, const ScreenScaling& scaling,
                PixelRows picture, std::vector<Rect>& sent);
    // Takes the whole screen, changed or not.
    void takeAll(const gdi::Surface& screen);
    // Draws the whole copy into the picture; the bars are left as they are.
    void drawAll(const ScreenScaling& scaling, PixelRows picture) const;

private:
    uint32_t* row(int y) { return pixels_.data() + size_t(y) * size_t(program_.width); }
    const uint32_t* row(int y) const { return pixels_.data() + size_t(y) * size_t(program_.width); }
    void drawScaled(const Rect& programArea, const ScreenScaling& scaling, PixelRows picture) const;

    Size program_;
    std::vector<uint32_t> pixels_;
    ScreenDifference difference_;
};

}  // namespace velquin::shared
