/*
 * Works out in advance how a stretched blit reads its source: which source columns and rows feed
 * each destination pixel, and in which order the destination rows can be made when source and
 * destination share the screen. The axis maps come first, because the gather instructions, the row
 * orders and the last readers are all derived from them. The plan is kept with the key it was made
 * for, so that repeating the same blit costs one comparison.
 */
#include "StretchPlan.h"

#include <algorithm>

namespace velquin::gdi {

void StretchPlan::prepare(const Rect& area, const StretchRequest& request, int screenHeight) {
    const bool drop = request.mode == StretchMode::ColorOnColor;
    const Key key{area, request.destination, request.source, request.mirrorX, request.mirrorY, drop, screenHeight};
    // Of the mode only drop is in the key, as nothing else of it affects the plan; a new input to
    // the plan must join the key.
    if (made_ && key == key_) return;
    mapAxis(columns_, area.left, area.right, request.destination.left, request.destination.width(), request.source.left,
            request.source.width(), request.mirrorX, drop);
    mapAxis(rows_, area.top, area.bottom, request.destination.top, request.destination.height(), request.source.top,
            request.source.height(), request.mirrorY, drop);
    // Counted from the leftmost source column read, so no start is negative, mirrored or not.
    relativeStart_.resize(columns_.start.size());
    for (size_t i = 0; i < relativeStart_.size(); ++i) relativeStart_[i] = columns_.start[i] - columns_.first;
    gather_.build(relativeStart_, columns_.count, columns_.first, instructions_);
    makeOrders(area, request);
    for (size_t i = 0; i < orderCount_; ++i) findLastReaders(orders_[i], area, screenHeight);
    key_ = key;
    made_ = true;
}

// Gives each destination pixel of the range a run of source pixels, start and count. The range
// must not be empty and must lie inside the destination, whose extent must be positive: front()
// and back() need an element, and the stepping needs a remainder that is not negative.
void StretchPlan::mapAxis(AxisMap& map, int from, int to, int destinationStart, int destinationExtent, int sourceStart,
                          int sourceExtent, bool mirror, bool dropExtra) {
    const int n = to - from;
    map.start.resize(size_t(n));
    map.count.resize(size_t(n));
    // The boundaries floor(k * sourceExtent / destinationExtent) for the k
    // that the range needs, stepped without a division each.
    const int lowest = mirror ? destinationExtent - (to - destinationStart) : from - destinationStart;
    const long long product = (long long)lowest * sourceExtent;
    long long quotient = product / destinationExtent;
    long long remainder = product % destinationExtent;
    // For 10 source pixels on 4, the step is 2 remainder 2 and the boundaries are 0, 2, 5, 7, 10,
    // which makes runs of 2, 3, 2 and 3.
    const long long step = sourceExtent / destinationExtent, stepRemainder = sourceExtent % destinationExtent;
    std::vector<int>& boundary = map.boundary;
    boundary.resize(size_t(n) + 1);
    for (int k = 0; k <= n; ++k) {
        boundary[size_t(k)] = int(quotient);
        quotient += step;
        remainder += stepRemainder;
        // Both parts of the sum were below destinationExtent, so one subtraction is enough.
        if (remainder >= destinationExtent) {
            remainder -= destinationExtent;
            ++quotient;
        }
    }
    for (int i = 0; i < n; ++i) {
        const int k = mirror ? n - 1 - i : i;
        const int first = boundary[size_t(k)];
        // In an enlargement neighbouring boundaries can be equal; the run still needs one pixel. 2
        // pixels on 4 give boundaries 0, 0, 1, 1, 2 and starts 0, 0, 1, 1.
        const int count = dropExtra ? 1 : std::max(1, boundary[size_t(k) + 1] - first);
        map.start[size_t(i)] = sourceStart + first;
        map.count[size_t(i)] = count;
    }
    const int a = map.start.front(), b = map.start.back();
    map.first = std::min(a, b);
    // Starts never fall from left to right, or never rise when mirrored, so the furthest run is
    // the last or the first.
    map.end = mirror ? a + map.count.front() : b + map.count.back();
}

void StretchPlan::makeOrders(const Rect& area, const StretchRequest& request) {
    orderCount_ = 1;
    if (!request.mirrorY && makeDepthFirstOrder(area)) return;
    std::vector<int> up, down;
    auto ascending = [](std::vector<int>& order, int from, int to) {
        for (int y = from; y < to; ++y) order.push_back(y);
    };
    auto descending = [](std::vector<int>& order, int from, int to) {
        for (int y = to - 1; y >= from; --y) order.push_back(y);
    };
    auto sourceRow = [&](int y) { return rows_.start[size_t(y - area.top)]; };
    // Rows that read from above are made bottom up and rows that read from below top down, so
    // neither group overwrites a row it has yet to read. The offset between source and destination
    // row changes in one direction only, so a single pivot parts the groups.
    int pivot = area.top;
    if (request.mirrorY) {
        ascending(down, area.top, area.bottom);
    } else if (request.source.height() >= request.destination.height()) {
        while (pivot < area.bottom && sourceRow(pivot) < pivot) ++pivot;
        descending(up, area.top, pivot);
        ascending(down, pivot, area.bottom);
    } else {
        while (pivot < area.bottom && sourceRow(pivot) > pivot) ++pivot;
        ascending(down, area.top, pivot);
        descending(up, pivot, area.bottom);
    }
    orders_[0].rows = up;
    orders_[0].rows.insert(orders_[0].rows.end(), down.begin(), down.end());
    // With one group empty both sequences would be the same. Otherwise both are kept, since one
    // group may overwrite what the other reads: starts 1, 1, 2, 2 for rows 0 to 3 give 3, 2, 1, 0,
    // where row 0 reads row 1 too late, and 0, 3, 2, 1, where it does not.
    if (up.empty() || down.empty()) return;
    orders_[1].rows = down;
    orders_[1].rows.insert(orders_[1].rows.end(), up.begin(), up.end());
    orderCount_ = 2;
}

// Where each row of the area is read by one destination row at most (a
// shrink, or a move), the rows form a forest: a row may be made once the row
// that reads it is made, and a row that reads itself goes through a buffer.
// Made depth first from the roots, a row is mostly written right after it
// was read, while its lines are still in the processor's first cache.
bool StretchPlan::makeDepthFirstOrder(const Rect& area) {
    const int n = area.height();
    std::vector<int> reader(size_t(n), -1);
    auto inArea = [&](int row) { return row >= area.top && row < area.bottom; };
    for (int j = 0; j < n; ++j)
        for (int row = rows_.start[size_t(j)]; row < rows_.start[size_t(j)] + rows_.count[size_t(j)]; ++row) {
            if (!inArea(row)) continue;
            if (reader[size_t(row - area.top)] >= 0) return false;  // read twice: an enlargement
            reader[size_t(row - area.top)] = j;
        }
    std::vector<int>& order = orders_[0].rows;
    order.clear();
    std::vector<int> ready;
    // Pushed from the bottom, so the topmost root is made first. If rows 0 to 3 read rows 2 to 5,
    // the roots are 0 and 1 and the order is 0, 2, 1, 3.
    for (int j = n - 1; j >= 0; --j)
        if (reader[size_t(j)] < 0 || reader[size_t(j)] == j) ready.push_back(j);
    while (!ready.empty()) {
        const int j = ready.back();
        ready.pop_back();
        order.push_back(area.top + j);
        const int first = rows_.start[size_t(j)];
        for (int row = first + rows_.count[size_t(j)] - 1; row >= first; --row)
            if (inArea(row) && row - area.top != j) ready.push_back(row - area.top);
    }
    // Rows that read each other in a ring have no root and are never reached; the short count then
    // sends the caller to the pivot orders.
    return int(order.size()) == n;
}

void StretchPlan::findLastReaders(Order& order, const Rect& area, int screenHeight) const {
    // Indexed by screen row, as the source may lie outside the area; -1 marks a row that is not
    // read. The values are steps in the order, not rows, and later steps overwrite earlier ones.
    order.lastReader.assign(size_t(screenHeight), -1);
    for (size_t step = 0; step < order.rows.size(); ++step) {
        const size_t j = size_t(order.rows[step] - area.top);
        const int from = std::max(rows_.start[j], 0);
        const int to = std::min(rows_.start[j] + rows_.count[j], screenHeight);
        for (int row = from; row < to; ++row) order.lastReader[size_t(row)] = int(step);
    }
}

}  // namespace velquin::gdi
