/*
 * Shortens a list of damage rectangles to a given number by repeatedly joining the two list
 * neighbours whose union adds the fewest pixels.
 */
#include "DamageMerge.h"

#include <cstdint>
#include <limits>

namespace velquin::wayland {

namespace {

int64_t area(const Rect& rectangle) { return rectangle.empty() ? 0 : int64_t(rectangle.width()) * rectangle.height(); }

// The pixels that joining the two adds to what they cover (less where they overlap).
int64_t added(const Rect& a, const Rect& b) { return area(unite(a, b)) - area(a) - area(b) + area(intersect(a, b)); }

}  // namespace

std::vector<Rect> mergeDamage(std::vector<Rect> rectangles, size_t most) {
    std::erase_if(rectangles, [](const Rect& rectangle) { return rectangle.empty(); });
    // A limit of 0 would let the loop run with a single rectangle and no pair to join.
    if (most == 0) most = 1;
    while (rectangles.size() > most) {
        size_t best = 0;
        int64_t fewest = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i + 1 < rectangles.size(); ++i) {
            // Two 10x10 squares with a gap of 10 between them cost 300 - 100 - 100 = 100.
            const int64_t cost = added(rectangles[i], rectangles[i + 1]);
            if (cost < fewest) {
                fewest = cost;
                best = i;
            }
        }
        rectangles[best] = unite(rectangles[best], rectangles[best + 1]);
        rectangles.erase(rectangles.begin() + std::ptrdiff_t(best) + 1);
    }
    return rectangles;
}

}  // namespace velquin::wayland
