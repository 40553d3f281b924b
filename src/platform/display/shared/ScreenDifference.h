// What a window display sends when the program's screen has changed: the
// pixels of the changed areas that differ from what the window shows, found
// by comparing the two, copied into the shown record, and covered by a few
// tight rectangles for the X server to copy.
//
// The screen reports its changes as tiles and as the lines drawn. A tile's
// pixels are compared all; a line's only along its own pixels, which is
// where nearly all the work of a frame of thin lines goes otherwise: a tile
// that a line crosses holds mostly pixels that did not change. Rectangles
// are made per band of rows, one for each cluster of differing runs: two
// lines far apart in one band are two rectangles, since every pixel sent
// costs the server a copy, and only runs closer than a request's cost in
// pixels share one.
#pragma once

#include <cstdint>
#include <vector>

#include "PixelRows.h"
#include "base/Geometry.h"
#include "gdi/Surface.h"

namespace velquin::shared {

class ScreenDifference {
public:
    // One row of shown for each of the screen's.
    using Shown = PixelRows;

    // One row's pixels [left, right) now copied: the first and the last
    // differed, and so may some between.
    struct Run {
        int y;
        int left;
        int right;
    };

    // Compares the changes with shown and copies what differs; everything
    // copies the areas whole, without comparing. Where shown is the screen's
    // own memory, what changed is what is sent.
    void update(const gdi::Surface& screen, const gdi::Surface::Changes& changes, Shown shown, bool everything);

    // What was copied; nothing where shown is the screen's own memory.
    const std::vector<Run>& runs() const { return runs_; }
    // Rectangles in program pixels that cover every run, none overlapping.
    const std::vector<Rect>& rectangles() const { return rectangles_; }

    // Runs of a band closer than this many pixels share a rectangle.
    static constexpr int kJoinDistance = 48;
    static constexpr int kBand = gdi::Surface::kTileSize;

private:
    void compareRow(const uint32_t* source, uint32_t* shown, int y, int left, int right, bool everything);
    void compareLine(const gdi::Surface& screen, const gdi::Surface::Line& line, Shown shown);
    void takeLine(const gdi::Surface& screen, const gdi::Surface::Line& line);
    void addRun(int y, int left, int right);
    void coverBands(int height);
    void coverBand(Rect* first, Rect* last);

    std::vector<Run> runs_;
    // Runs gathered as they come, each within one band.
    std::vector<Rect> pieces_;
    std::vector<Rect> rectangles_;
    std::vector<Rect> inBands_;
    std::vector<size_t> bandStarts_;
};

}  // namespace velquin::shared
