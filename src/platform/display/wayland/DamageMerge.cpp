#include "DamageMerge.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <queue>

#include "display/shared/LineBands.h"
#include "gdi/LineRasterizer.h"

namespace velquin::wayland {

namespace {

// Damage rectangles for each surface at a commit with few: with those of the
// frame before, within the 20 that wlroots takes before it repaints their bounding box.
constexpr size_t kMostDamage = 8;
// A line's box holds at most this many times its pixels; close joins boxes
// while a surface's damage holds at most kCloseBudget halves of its boxes' pixels.
constexpr int kBoxSlack = 2;
constexpr int64_t kCloseBudget = 3;
constexpr int kHugBandsAScreen = 12;
constexpr int kLeastHugBand = 16;
// What sway 1.7 (pixman) spends on a rectangle of its repaint beyond its
// pixels, in pixels: measured 2.8 us a rectangle (20 dots a frame against
// one) and 0.4 ns a pixel (the trail's regions of few and hug).
constexpr int64_t kRectangleCost = 5000;
// The counts that hug tries in turn.
constexpr size_t kHugCounts[] = {16, 12, 10, 8, 6, 5, 4, 3, 2, 1};

int64_t area(const Rect& rectangle) { return rectangle.empty() ? 0 : int64_t(rectangle.width()) * rectangle.height(); }

// The pixels that joining the two adds to what they cover (less where they overlap).
int64_t added(const Rect& a, const Rect& b) { return area(unite(a, b)) - area(a) - area(b) + area(intersect(a, b)); }

// A line's runs, grouped in order: a run joins the box before it while the
// box stays within slack times the pixels it holds.
void coverLine(const gdi::Surface::Line& line, const Rect& bounds, int slack, std::vector<DamageBox>& boxes) {
    const gdi::LineRasterizer path(line.from, line.to);
    const gdi::LineRasterizer::Steps steps = path.stepsInside(bounds);
    DamageBox box;
    path.forEachRun(steps, [&](const Rect& run) {
        const int64_t pixels = area(run);
        const Rect joined = unite(box.area, run);
        if (box.pixels > 0 && area(joined) > slack * (box.pixels + pixels)) {
            boxes.push_back(box);
            box = {run, pixels};
            return;
        }
        box = {joined, box.pixels + pixels};
    });
    if (box.pixels > 0) boxes.push_back(box);
}

}  // namespace

// The band grows with the screen, since a line's slope does not shrink with it:
// measured on frames of the polygon trail at 1920x1080 and at 3840x2160,
// hug's region repaints least with bands of about a twelfth of the height,
// 30 to 50 % less than with the screen's own bands of 16 rows.
std::vector<Rect> changeBands(const gdi::Surface::Changes& changes, const Rect& bounds) {
    const int band = std::max(kLeastHugBand, bounds.height() / kHugBandsAScreen);
    std::vector<Rect> boxes;
    for (const Rect& changed : changes.areas)
        if (Rect inside = intersect(changed, bounds); !inside.empty()) boxes.push_back(inside);
    for (const gdi::Surface::Line& line : changes.lines)
        shared::forEachLineBand(line, bounds, band, [&](const Rect& box) { boxes.push_back(box); });
    std::sort(boxes.begin(), boxes.end(), [&](const Rect& a, const Rect& b) {
        const int bandA = (a.top - bounds.top) / band, bandB = (b.top - bounds.top) / band;
        return bandA != bandB ? bandA < bandB : a.left < b.left;
    });
    return boxes;
}

std::vector<DamageBox> changeBoxes(const gdi::Surface::Changes& changes, const Rect& bounds) {
    return changeBoxes(changes, bounds, kBoxSlack);
}

std::vector<DamageBox> changeBoxes(const gdi::Surface::Changes& changes, const Rect& bounds, int slack) {
    std::vector<DamageBox> boxes;
    for (const Rect& changed : changes.areas)
        if (Rect inside = intersect(changed, bounds); !inside.empty()) boxes.push_back({inside, area(inside)});
    for (const gdi::Surface::Line& line : changes.lines) coverLine(line, bounds, slack, boxes);
    return boxes;
}

// A list of the rectangles linked both ways, and a heap of the joins of
// neighbours by the pixels they add; a join whose rectangles changed since
// it was queued is passed over when it comes up.
std::vector<Rect> mergeDamage(std::vector<Rect> rectangles, size_t most, int64_t budget) {
    std::erase_if(rectangles, [](const Rect& rectangle) { return rectangle.empty(); });
    if (most == 0) most = 1;
    const size_t count = rectangles.size();
    if (count <= most) return rectangles;
    int64_t total = 0;
    for (const Rect& rectangle : rectangles) total += area(rectangle);
    std::vector<size_t> next(count), previous(count);
    std::vector<unsigned> version(count, 0);
    std::vector<bool> gone(count, false);
    for (size_t i = 0; i < count; ++i) {
        next[i] = i + 1;
        previous[i] = i == 0 ? count : i - 1;
    }
    struct Join {
        int64_t cost;
        size_t left;  // joins with the one after it; ties go to the earlier in the list, as listed
        unsigned leftVersion, rightVersion;
        bool operator>(const Join& other) const { return cost != other.cost ? cost > other.cost : left > other.left; }
    };
    std::priority_queue<Join, std::vector<Join>, std::greater<>> joins;
    auto queue = [&](size_t left) {
        const size_t right = next[left];
        if (right >= count) return;
        joins.push({added(rectangles[left], rectangles[right]), left, version[left], version[right]});
    };
    for (size_t i = 0; i + 1 < count; ++i) queue(i);
    size_t left = count;
    while (left > most && !joins.empty()) {
        const Join join = joins.top();
        joins.pop();
        const size_t right = next[join.left];
        if (gone[join.left] || right >= count || version[join.left] != join.leftVersion ||
            version[right] != join.rightVersion)
            continue;
        const Rect joined = unite(rectangles[join.left], rectangles[right]);
        const int64_t after = total - area(rectangles[join.left]) - area(rectangles[right]) + area(joined);
        if (after > budget) break;
        total = after;
        rectangles[join.left] = joined;
        ++version[join.left];
        gone[right] = true;
        next[join.left] = next[right];
        if (next[right] < count) previous[next[right]] = join.left;
        --left;
        queue(join.left);
        if (previous[join.left] < count) queue(previous[join.left]);
    }
    std::vector<Rect> merged;
    merged.reserve(left);
    for (size_t i = 0; i < count; ++i)
        if (!gone[i]) merged.push_back(rectangles[i]);
    return merged;
}

// The bands lie between consecutive edges; a band whose spans are those of
// the band just above it is part of that one.
DamageRegion regionOf(const std::vector<Rect>& rectangles) {
    DamageRegion region;
    std::vector<int> edges;
    for (const Rect& rectangle : rectangles) {
        if (rectangle.empty()) continue;
        edges.push_back(rectangle.top);
        edges.push_back(rectangle.bottom);
        region.extents = unite(region.extents, rectangle);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>> spans, above;
    int aboveBottom = 0;
    for (size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band], bottom = edges[band + 1];
        spans.clear();
        for (const Rect& rectangle : rectangles)
            if (!rectangle.empty() && rectangle.top <= top && rectangle.bottom >= bottom)
                spans.emplace_back(rectangle.left, rectangle.right);
        std::sort(spans.begin(), spans.end());
        size_t joined = 0;
        for (const auto& span : spans) {
            if (joined > 0 && span.first <= spans[joined - 1].second)
                spans[joined - 1].second = std::max(spans[joined - 1].second, span.second);
            else
                spans[joined++] = span;
        }
        spans.resize(joined);
        for (const auto& [left, right] : spans) region.pixels += int64_t(right - left) * (bottom - top);
        if (spans.empty() || (aboveBottom == top && spans == above)) {
            if (!spans.empty()) aboveBottom = bottom;
            continue;
        }
        region.rectangles += spans.size();
        above = spans;
        aboveBottom = bottom;
    }
    return region;
}

int64_t repaintCost(const DamageRegion& region) {
    if (region.rectangles > kMostRegionRectangles) return area(region.extents) + kRectangleCost;
    return region.pixels + kRectangleCost * int64_t(region.rectangles);
}

DamageFit damageFitChosen() {
    const char* value = std::getenv("VELQUIN_DAMAGE");
    if (value && std::strcmp(value, "close") == 0) return DamageFit::Close;
    if (value && std::strcmp(value, "few") == 0) return DamageFit::Few;
    return DamageFit::Hug;
}

std::vector<Rect> surfaceDamage(const std::vector<Rect>& boxes, const Rect& part, DamageFit fit,
                                const std::vector<Rect>& previous) {
    std::vector<Rect> damage;
    int64_t pixels = 0;
    for (const Rect& box : boxes) {
        const Rect inside = intersect(box, part);
        if (inside.empty()) continue;
        damage.push_back(inside.translated(-part.left, -part.top));
        pixels += area(inside);
    }
    if (fit == DamageFit::Few) return mergeDamage(std::move(damage), kMostDamage);
    if (fit == DamageFit::Close) return mergeDamage(std::move(damage), 1, pixels * kCloseBudget / 2);
    // Fewer rectangles cover more pixels: the count whose repaint costs
    // least, from the most down while the cost falls.
    std::vector<Rect> best, both;
    int64_t bestCost = std::numeric_limits<int64_t>::max();
    for (size_t most : kHugCounts) {
        damage = mergeDamage(std::move(damage), most);
        both.assign(damage.begin(), damage.end());
        both.insert(both.end(), previous.begin(), previous.end());
        const int64_t cost = repaintCost(regionOf(both));
        if (cost > bestCost) break;
        bestCost = cost;
        best = damage;
    }
    return best;
}

}  // namespace velquin::wayland
