// How the program's screen sits on the display: scaled up by the largest
// factor that fits with the aspect kept, centred, black bars around it; or
// in an area the caller chose (a whole factor's, for a window that must stay sharp).
// Whole display pixels only, nearest neighbour both ways, so that a pointer
// position taken to the display and back comes out where it started.
#pragma once

#include <vector>

#include "PixelRows.h"
#include "base/Geometry.h"

namespace velquin::shared {

class ScreenScaling {
public:
    ScreenScaling(Size program, Size display);
    // The program's screen shown in `area` of the display, which lies within it.
    ScreenScaling(Size program, Size display, const Rect& area);

    // The program's screen at the largest whole factor that fits the
    // display, centred; empty where it does not fit even at one.
    static Rect wholeFactorArea(Size program, Size display);

    Size program() const { return program_; }
    Size display() const { return display_; }
    // Where the program's screen lies on the display.
    Rect area() const { return area_; }
    bool identity() const { return program_ == display_; }

    // The program pixel under a display pixel; positions in the bars go to
    // the nearest edge of the program's screen.
    Point toProgram(Point displayPixel) const;
    // The first display pixel that shows a program pixel.
    Point toDisplay(Point programPixel) const;
    // The display pixels that show a rectangle of the program's screen.
    Rect toDisplay(const Rect& programArea) const;

    // Draws what the display shows in `area` (the program's pixels scaled,
    // the bars black) into a picture whose first row is display row
    // pictureTop, at the same columns; area lies within those rows.
    void draw(PixelRows program, const Rect& area, PixelRows picture, int pictureTop) const;

    // The program column shown in each display column of the area (and rows).
    const std::vector<int>& sourceColumns() const { return sourceColumns_; }
    const std::vector<int>& sourceRows() const { return sourceRows_; }

private:
    Size program_;
    Size display_;
    Rect area_;
    std::vector<int> sourceColumns_;
    std::vector<int> sourceRows_;
    // The first display column (row) that shows each program column (row), and
    // one past the last; looked up for every run that a present sends.
    std::vector<int> firstColumns_;
    std::vector<int> firstRows_;
};

}  // namespace velquin::shared
