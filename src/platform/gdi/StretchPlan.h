// What a StretchBlt reads for each destination row and column, and the order
// in which it makes its rows. Animations repeat the same stretch tick after
// tick, so the plan is kept and only made again when the request changes.
#pragma once

#include <vector>

#include "ColumnGather.h"
#include "DeviceContext.h"
#include "RasterOperation.h"
#include "core/Geometry.h"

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

// For each destination index along one axis, the source indices it combines.
struct AxisMap {
    std::vector<int> start;  // first source index of each destination index
    std::vector<int> count;  // how many source indices it combines, at least 1
    int first = 0;           // the smallest start
    int end = 0;             // one past the largest start + count
    std::vector<int> boundary;
};

class StretchPlan {
public:
    // The plan for the destination pixels in area (inside request.destination)
    // of a request that reads its source; the last one when nothing changed.
    void prepare(const Rect& area, const StretchRequest& request, int screenHeight);

    const AxisMap& columns() const { return columns_; }
    const AxisMap& rows() const { return rows_; }  // indexed from area.top
    const ColumnGather& gather() const { return gather_; }
    // The destination rows in the order they are made: where the source lies
    // above its destination the rows go up, where below they go down, so
    // that few rows need saving before they are overwritten.
    const std::vector<int>& order() const { return order_; }
    // For each screen row, the last step of the order that reads it, or -1.
    const std::vector<int>& lastReader() const { return lastReader_; }

private:
    static void mapAxis(AxisMap& map, int from, int to, int destinationStart, int destinationExtent,
                        int sourceStart, int sourceExtent, bool mirror, bool dropExtra);
    void makeOrder(const Rect& area, const StretchRequest& request);
    void findLastReaders(const Rect& area, int screenHeight);

    struct Key {
        Rect area, destination, source;
        bool mirrorX = false, mirrorY = false, dropExtra = false;
        int screenHeight = 0;
        bool operator==(const Key&) const = default;
    };
    bool made_ = false;
    Key key_;
    AxisMap columns_;
    AxisMap rows_;
    ColumnGather gather_;
    std::vector<int> relativeStart_;
    std::vector<int> order_;
    std::vector<int> lastReader_;
};

}  // namespace velquin::gdi
