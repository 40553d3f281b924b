// The pixel work of BitBlt and StretchBlt on the one screen. Source and
// destination may overlap: every source pixel is read before it is
// overwritten. Source pixels outside the screen read as black.
#pragma once

#include <cstdint>
#include <vector>

#include "ColumnGather.h"
#include "DeviceContext.h"
#include "RasterOperation.h"
#include "Surface.h"

namespace velquin::gdi {

struct StretchRequest {
    Rect destination;  // screen coordinates, not empty
    Rect source;       // screen coordinates, not empty; may reach off the screen
    bool mirrorX = false;
    bool mirrorY = false;
    StretchMode mode = StretchMode::BlackOnWhite;
    RasterOperation operation{SRCCOPY};
    uint32_t pattern = 0;
};

class Blitter {
public:
    explicit Blitter(Surface& screen) : screen_(screen) {}

    // Callers clip: the pieces lie inside the screen and do not overlap.
    // Each destination pixel p takes the source pixel at p + sourceOffset.
    void copy(const std::vector<Rect>& pieces, Point sourceOffset, RasterOperation operation, uint32_t pattern);

    // Callers clip: the pieces lie inside request.destination and the screen.
    void stretch(const std::vector<Rect>& pieces, const StretchRequest& request);

private:
    struct AxisMap {
        std::vector<int> start;  // first source index of each destination index
        std::vector<int> count;  // how many source indices it combines, at least 1
        int first = 0;           // the smallest start
        int end = 0;             // one past the largest start + count
        std::vector<int> boundary;
    };
    static void mapAxis(AxisMap& map, int from, int to, int destinationStart, int destinationExtent,
                        int sourceStart, int sourceExtent, bool mirror, bool dropExtra);

    // Source pixels [left, right) of a screen row, black off the screen.
    void fetch(int row, int left, int right, uint32_t* out) const;
    void moveNearlyWholeRows(const Rect& area, Point offset);
    void copyRow(int y, const std::vector<Rect>& pieces, Point offset, RasterOperation operation,
                 uint32_t pattern);
    std::vector<int> stretchOrder(const Rect& area, const StretchRequest& request) const;
    void stretchRow(int y, const uint32_t* sourceRow, const std::vector<Rect>& pieces, const Rect& area,
                    const StretchRequest& request);

    Surface& screen_;
    std::vector<uint32_t> rowBuffer_;
    std::vector<uint32_t> extraBuffer_;
    std::vector<uint32_t> outBuffer_;
    AxisMap columns_;
    AxisMap rows_;
    ColumnGather gather_;
    std::vector<int> lastReader_;
    std::vector<int> savedAt_;
    std::vector<uint32_t> saved_;
};

}  // namespace velquin::gdi
