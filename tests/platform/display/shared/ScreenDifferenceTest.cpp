// What the window display sends: after each frame of a drawing sequence the
// shown record equals the whole screen, every pixel that changed lies in a
// rectangle (and, when copied, in a run), and lines far apart are sent apart.
#include "display/shared/ScreenDifference.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gdi/Gdi.h"
#include "gdi/Surface.h"
#include "support/TestPlatform.h"

namespace velquin::shared {
namespace {

// Draws on a 200 by 120 screen and checks each update against two records: shown_, which the
// updates are copied into, and before_, the screen as it was one frame earlier. Tests draw with
// line() and fill(), then call frame(), which does the checking.
class ScreenDifferenceTest : public ::testing::Test {
protected:
    ScreenDifferenceTest()
        : test_({200, 120}), shown_(size_t(screen().width()) * size_t(screen().height())), before_(shown_.size()) {
        dc = gdi().createDC({0, 0}, {screen().bounds()});
        frame();  // the first frame sends everything
    }

    gdi::Gdi& gdi() { return test_.platform().gdi(); }
    gdi::Surface& screen() { return test_.platform().screen(); }

    void line(std::vector<POINT> points, uint32_t color, HDC into = nullptr) {
        if (!into) into = dc;
        HGDIOBJ old = SelectObject(into, CreatePen(PS_SOLID, 1, gdi::Surface::toColorRef(color)));
        Polyline(into, points.data(), short(points.size()));
        // Selecting the old pen again returns the new one, which is then deleted. The order
        // matters, as a pen must not be deleted while it is selected.
        DeleteObject(SelectObject(into, old));
    }
    void fill(RECT r, uint32_t color) {
        HBRUSH brush = CreateSolidBrush(gdi::Surface::toColorRef(color));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }

    // Sends one frame and checks it against a full comparison of the screen
    // with the one before. In place, the screen's memory is what is shown.
    void frame(bool inPlace = false) {
        const int width = screen().width(), height = screen().height();
        uint32_t* shown = inPlace ? screen().data() : shown_.data();
        // Takes the marks of what was drawn since the last frame, so it must happen once per frame
        // and after all of the drawing.
        difference_.update(screen(), screen().takeChanges(), {shown, size_t(width)}, false);
        if (inPlace) {
            EXPECT_TRUE(difference_.runs().empty()) << "nothing is copied";
        }
        // Counters instead of flags, so that a pixel covered twice shows up as an overlap in the
        // checks below.
        std::vector<int> inRun(before_.size(), 0), inRectangle(before_.size(), 0);
        for (const ScreenDifference::Run& run : difference_.runs()) {
            ASSERT_TRUE(run.left < run.right && run.left >= 0 && run.right <= width);
            // Only the two ends of a run have to differ from the frame before. Unchanged pixels in
            // the middle are allowed, so near changes may share one run.
            EXPECT_NE(before_[size_t(run.y * width + run.left)], screen().at(run.left, run.y))
                << "run starts unchanged";
            EXPECT_NE(before_[size_t(run.y * width + run.right - 1)], screen().at(run.right - 1, run.y))
                << "run ends unchanged";
            for (int x = run.left; x < run.right; ++x) inRun[size_t(run.y * width + x)]++;
        }
        for (const Rect& r : difference_.rectangles()) {
            // A rectangle that equals its own intersection with the screen lies wholly inside it,
            // which also keeps the index below in range.
            ASSERT_EQ(intersect(r, screen().bounds()), r);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) inRectangle[size_t(y * width + x)]++;
        }
        changedPixels_ = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t at = size_t(y * width + x);
                ASSERT_EQ(shown[at], screen().at(x, y)) << "shown differs at " << x << ", " << y;
                ASSERT_LE(inRun[at], 1) << "runs overlap at " << x << ", " << y;
                ASSERT_LE(inRectangle[at], 1) << "rectangles overlap at " << x << ", " << y;
                // An unchanged pixel may still lie in a rectangle; only changed ones are required
                // to be in one.
                if (before_[at] == screen().at(x, y)) continue;
                ++changedPixels_;
                if (!inPlace) {
                    ASSERT_EQ(inRun[at], 1) << "changed but in no run: " << x << ", " << y;
                }
                ASSERT_EQ(inRectangle[at], 1) << "changed but in no rectangle: " << x << ", " << y;
            }
        // Has to come last, because every comparison above needs the previous frame.
        before_.assign(screen().data(), screen().data() + before_.size());
    }

    // The sum counts no pixel twice, since frame() has already checked that rectangles do not
    // overlap.
    size_t sentArea() const {
        size_t area = 0;
        for (const Rect& r : difference_.rectangles()) area += size_t(r.width()) * size_t(r.height());
        return area;
    }

    HDC dc;
    ScreenDifference difference_;
    size_t changedPixels_ = 0;

private:
    // Must stay ahead of the two records: members are initialised in the order of declaration, and
    // their size is taken from the screen that this one owns.
    testing::TestPlatform test_;
    std::vector<uint32_t> shown_;
    std::vector<uint32_t> before_;  // the screen at the frame before
};

// The sequences run one after another on the same screen, so each starts on the picture that the
// one before has left.
TEST_F(ScreenDifferenceTest, EveryFrameOfADrawingSequenceSendsEveryChangedPixel) {
    struct Sequence {
        const char* name;
        std::function<void(int step)> draw;
    };
    const Sequence sequences[] = {
        {"a polygon trail, the oldest erased as the newest is drawn",
         [this](int step) {
             auto polygon = [](int k) {
                 // Seeding with k makes the polygon repeatable: at step 3, polygon(0) gives the
                 // very points drawn at step 0, so drawing them in black erases that outline.
                 std::mt19937 generator{unsigned(k)};
                 std::vector<POINT> points;
                 for (int i = 0; i < 5; ++i) {
                     const short x = short(generator() % 200), y = short(generator() % 120);
                     points.push_back({x, y});
                 }
                 points.push_back(points.front());
                 return points;
             };
             if (step >= 3) line(polygon(step - 3), 0);
             line(polygon(step), 0x40C0FFu + uint32_t(step) * 0x100u);
         }},
        {"fills, a copy and a fill of the colour already there",
         [this](int step) {
             fill({short(step * 9), short(step * 5), short(step * 9 + 40), short(step * 5 + 17)}, 0xFF0000u >> step);
             BitBlt(dc, short(step * 7), 60, 50, 30, dc, 0, 0, SRCCOPY);
             // From the second step on this area already has the colour, so it is marked as drawn
             // although no pixel in it changes.
             fill({150, 0, 200, 20}, 0x123456);
         }},
        {"lines along the rows and the columns, across many tiles",
         [this](int step) {
             line({{0, short(step * 11)}, {199, short(step * 11)}}, 0xFFFFFFu - uint32_t(step));
             line({{short(step * 23), 0}, {short(step * 23), 119}}, 0x00FF00u + uint32_t(step));
             line({{short(step * 3), 0}, {199, short(119 - step)}}, 0x0000FFu + uint32_t(step));
         }},
        {"lines cut by a clip, whose kept ends reach past what was drawn",
         [this](int step) {
             // The lines start and end outside this clip, so what is recorded for them can be
             // larger than the pixels they touched.
             const HDC clipped = gdi().createDC({0, 0}, {Rect{30, 20, 130, 90}});
             line({{0, short(step * 13)}, {199, short(119 - step * 13)}}, 0xFF00FFu - uint32_t(step), clipped);
             line({{short(190 - step * 20), 0}, {short(step * 20), 119}}, 0x808000u + uint32_t(step), clipped);
             gdi().releaseDC(clipped);
         }},
        {"more lines in a frame than are kept, over a fill",
         [this](int step) {
             // Switches between black and blue at each step, so the whole upper half changes under
             // the lines.
             fill({0, 0, 200, 60}, 0x0000FFu * uint32_t(step % 2));
             // Goes 40 beyond the limit, so that the changes can no longer be described by the
             // kept lines alone.
             for (int i = 0; i < int(gdi::Surface::kMaxLines) + 40; ++i) {
                 const POINT from{short((i * 7 + step) % 200), short(i % 120)};
                 const POINT to{short((i * 13) % 200), short((i * 5 + step) % 120)};
                 line({from, to}, 0x010101u * uint32_t(i % 256 + step));
             }
         }},
    };
    // Copying comes first because frames in place never write to shown_; a copying frame after
    // them would start from an outdated record.
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "into a copy");
        for (const Sequence& sequence : sequences) {
            SCOPED_TRACE(sequence.name);
            for (int step = 0; step < 8; ++step) {
                SCOPED_TRACE("frame " + std::to_string(step));
                sequence.draw(step);
                frame(inPlace);
            }
        }
    }
}

TEST_F(ScreenDifferenceTest, LinesFarApartInOneBandAreSentApartAndAFrameWithoutChangesSendsNothing) {
    // Polyline leaves out its last point, so ending at 120, one past the last row, covers rows 0
    // to 119. Two such lines make the 240 pixels expected below.
    line({{5, 0}, {5, 120}}, 0xFFFFFF);
    line({{190, 0}, {190, 120}}, 0xFFFFFF);
    frame();
    // Two rectangles a band, each one column wide: 240 pixels sent, not the whole screen.
    EXPECT_EQ(changedPixels_, 240u);
    EXPECT_EQ(sentArea(), 240u);
    // The added 1 counts the shorter band at the bottom. With bands of 32 rows, for instance, 120
    // / 32 + 1 gives 4 bands and so 8 rectangles.
    EXPECT_EQ(difference_.rectangles().size(), 2u * (120 / ScreenDifference::kBand + 1));

    line({{5, 0}, {5, 120}}, 0xFFFFFF);  // drawn again: the tiles are marked, nothing differs
    frame();
    EXPECT_TRUE(difference_.runs().empty());
    EXPECT_TRUE(difference_.rectangles().empty());
}

}  // namespace
}  // namespace velquin::shared
