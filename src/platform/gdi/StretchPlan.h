// What a StretchBlt reads for each destination row and column, and the order
// in which it makes its rows. Animations repeat the same stretch tick after
// tick, so the plan is kept and only made again when the request changes.
#pragma once

#include <vector>

#include "ColumnGather.h"
#include "DeviceContext.h"
#include "RasterOperation.h"
#include "base/Geometry.h"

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
    // The column gather runs on this instruction set where the processor has it.
    explicit StretchPlan(InstructionSet instructions) : instructions_(instructions) {}

    // The plan for the destination pixels in area (inside request.destination)
    // of a request that reads its source; the last one when nothing changed.
    void prepare(const Rect& area, const StretchRequest& request, int screenHeight);

    const AxisMap& columns() const { return columns_; }
    const AxisMap& rows() const { return rows_; }  // indexed from area.top
    const ColumnGather& gather() const { return gather_; }

    // The destination rows in the order they are made: each row after the
    // rows that read it where that is possible (then no row needs saving),
    // else where the source lies above its destination the rows go up, where
    // below they go down, so that few rows need saving before they are
    // overwritten.
    struct Order {
        std::vector<int> rows;
        std::vector<int> lastReader;  // for each screen row, the last step that reads it, or -1
    };
    // In the second kind, the two halves, going up and going down, read and
    // write rows of their own only, so either may come first. A caller that
    // repeats a stretch alternates: the half made last is still in the cache
    // when it comes first.
    const Order& order(unsigned turn) const { return orders_[turn % orderCount_]; }

private:
    static void mapAxis(AxisMap& map, int from, int to, int destinationStart, int destinationExtent, int sourceStart,
                        int sourceExtent, bool mirror, bool dropExtra);
    void makeOrders(const Rect& area, const StretchRequest& request);
    bool makeDepthFirstOrder(const Rect& area);
    void findLastReaders(Order& order, const Rect& area, int screenHeight) const;

    struct Key {
        Rect area, destination, source;
        bool mirrorX = false, mirrorY = false, dropExtra = false;
        int screenHeight = 0;
        bool operator==(const Key&) const = default;
    };
    InstructionSet instructions_;
    bool made_ = false;
    Key key_;
    AxisMap columns_;
    AxisMap rows_;
    ColumnGather gather_;
    std::vector<int> relativeStart_;
    Order orders_[2];
    size_t orderCount_ = 1;  // 2 where there are two halves to alternate
};

}  // namespace velquin::gdi
