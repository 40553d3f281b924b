// The polygon trail, run on a window of the test's own inside a task of a
// fresh platform: the velocity draws, bounce and clamp, the erase schedule,
// the colour drift and the objects of a step.
#include <gtest/gtest.h>

#include "animation/Polygon.h"
#include "animation/Random.h"
#include "gdi/Gdi.h"
#include "saver/SaverTestSupport.h"
#include "settings/SettingsStore.h"

namespace saver::testing {
namespace {

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A visible popup window without a frame, so its client area is its size.
HWND createPlainWindow(HINSTANCE instance, short x, short y, short width, short height) {
    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "PolygonTestWindow";
    RegisterClass(&windowClass);
    return CreateWindowEx(0, "PolygonTestWindow", "", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                          instance, nullptr);
}

// Runs before PolygonStart, which takes the start position and base velocities from these
// settings. It also has to come after the SaverTask is built, because that constructor puts the
// program's records back to their start values.
void setStartSettings(short x, short y, short xVelocity, short yVelocity, short usedLines) {
    SaverSettings.xPosition = x;
    SaverSettings.yPosition = y;
    SaverSettings.xVelocity = xVelocity;
    SaverSettings.yVelocity = yVelocity;
    SaverSettings.usedLines = usedLines;
}

// Pinning the clock fixes the velocity draws, since the generator is seeded from its low 16 bits:
// 3900000123 gives 18299 and 3900000124 gives 18300.
velquin::PlatformConfig pinnedClock(int64_t seconds) {
    velquin::PlatformConfig config;
    config.pinnedCalendarSeconds = seconds;
    return config;
}

// One pinned clock and one pair of base velocities, with the velocities expected for the five
// vertices in index order. Vertex 0 keeps the base velocity in each row of the table.
struct VelocityCase {
    int64_t clockSeconds;
    short xVelocity, yVelocity;
    short expectedX[5], expectedY[5];
};

// Worked out by hand from the generator for the low 16 bits of the clock.
// The negative base velocity checks truncation toward zero (-35 / 4 is -8),
// 20000 the 16-bit product before the division (80000 wraps to 14464).
const VelocityCase velocityCases[] = {
    {3900000123, 2, 3, {2, 4, 16, 2, 4}, {3, 6, 33, 6, 24}},
    {3900000124, 2, 3, {2, 2, 6, 3, 12}, {3, 6, 30, 5, 15}},
    {3900000124, 7, -5, {7, 7, 21, 11, 44}, {-5, -10, -50, -8, -24}},
    {3900000123, 20000, -5, {20000, -25536, 28928, 4821, 9642}, {-5, -10, -55, -10, -40}},
};

// No window is needed, since the draws happen in PolygonStart alone. The results are read after
// the task has ended: PolygonTrail is program-wide and keeps its values until the next SaverTask
// resets it.
TEST(PolygonStart, DrawsTheTenVelocitiesFromThePinnedClock) {
    for (const auto& c : velocityCases) {
        SCOPED_TRACE("clock " + std::to_string(c.clockSeconds) + ", velocities " + std::to_string(c.xVelocity) + ", " +
                     std::to_string(c.yVelocity));
        SaverTask task({640, 480}, pinnedClock(c.clockSeconds));
        task.run([&](HINSTANCE, HINSTANCE, LPSTR) -> WORD {
            setStartSettings(17, -4, c.xVelocity, c.yVelocity, 5);
            PolygonStart();
            return 0;
        });
        for (int v = 0; v < 5; ++v) {
            EXPECT_EQ(PolygonTrail.velocityX[v], c.expectedX[v]) << "vertex " << v;
            EXPECT_EQ(PolygonTrail.velocityY[v], c.expectedY[v]) << "vertex " << v;
            EXPECT_EQ(PolygonTrail.vertexHistory[v][0].x, 17);
            EXPECT_EQ(PolygonTrail.vertexHistory[v][0].y, -4);
        }
        EXPECT_EQ(PolygonTrail.ringIndex, 0);
        EXPECT_EQ(PolygonTrail.drawnCount, 0);
    }
}

// The ring index runs from 0 up to and including the trail length, so the ring takes one slot more
// than the trail has copies: 33 slots for a length of 32, a single slot for 0. The limit applies
// to PolygonTrail.trailLength only; the user's setting must come through unchanged.
TEST(PolygonStart, LimitsTheTrailLengthToTheRingsButLeavesTheSetting) {
    const struct { short usedLines, trailLength; } cases[] = {{100, 32}, {33, 32}, {32, 32}, {5, 5}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("usedLines " + std::to_string(c.usedLines));
        SaverTask task;
        short ringIndexSeen = 0, maxRingIndex = 0;
        task.run([&](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
            HWND window = createPlainWindow(instance, 0, 0, 200, 150);
            setStartSettings(10, 10, 2, 3, c.usedLines);
            PolygonStart();
            // 70 steps take even the longest ring, 33 slots, round twice (66 steps), so the index
            // has wrapped and drawnCount has had time to stop at the trail length.
            for (int step = 0; step < 70; ++step) {
                PolygonStep(window);
                ringIndexSeen = PolygonTrail.ringIndex;
                if (ringIndexSeen > maxRingIndex) maxRingIndex = ringIndexSeen;
            }
            return 0;
        });
        EXPECT_EQ(PolygonTrail.trailLength, c.trailLength);
        EXPECT_EQ(SaverSettings.usedLines, c.usedLines);
        EXPECT_EQ(maxRingIndex, c.trailLength);
        EXPECT_EQ(PolygonTrail.drawnCount, c.trailLength);
    }
}

// Start and velocity of vertex 0, the number of steps, and where it must then be and how it must
// then move. The other four vertices move along but are not checked.
struct BounceCase {
    const char* what;
    short startX, startY;
    short velocityX, velocityY;
    int steps;
    short expectedX, expectedY;
    short expectedVelocityX, expectedVelocityY;
};

// On a client area of 100 x 80: left 0, top 0, right 100, bottom 80.
const BounceCase bounceCases[] = {
    {"moving up onto top flips on that step", 50, 3, 0, -3, 1, 50, 0, 0, 3},
    {"moving up past top is pulled onto it and flips", 50, 2, 0, -3, 1, 50, 0, 0, 3},
    {"moving left onto left flips on that step", 3, 40, -3, 0, 1, 0, 40, 3, 0},
    {"moving down onto bottom - 1 does not flip yet", 50, 76, 0, 3, 1, 50, 79, 0, 3},
    {"then passing bottom flips and stays on bottom - 1", 50, 76, 0, 3, 2, 50, 79, 0, -3},
    {"moving down onto bottom flips and lands on bottom - 1", 50, 77, 0, 3, 1, 50, 79, 0, -3},
    {"moving right onto right flips and lands on right - 1", 97, 40, 3, 0, 1, 99, 40, -3, 0},
    {"the flipped velocity acts from the next step on", 97, 40, 3, 0, 2, 96, 40, -3, 0},
    {"a velocity of 0 on an edge never flips", 0, 0, 0, 0, 3, 0, 0, 0, 0},
    {"a start outside is pulled in; inward velocities keep their sign", -50, -60, 2, 3, 1, 0, 0, 2, 3},
    {"a start outside: an outward velocity flips there", 300, 200, 2, 3, 1, 99, 79, -2, -3},
    {"a start left of the screen moving further left flips", -50, 40, -2, 0, 1, 0, 40, 2, 0},
};

TEST(PolygonStep, BouncesAndClampsAtTheClientEdges) {
    for (const auto& c : bounceCases) {
        SCOPED_TRACE(c.what);
        SaverTask task;
        task.run([&](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
            // The window stands away from the screen's origin, so edges taken in screen
            // coordinates instead of client coordinates would give other results than the table.
            HWND window = createPlainWindow(instance, 10, 20, 100, 80);
            setStartSettings(c.startX, c.startY, 1, 1, 5);
            PolygonStart();
            // Set after PolygonStart, which would overwrite them with its own draws. The base
            // velocities of 1 passed above therefore play no part for vertex 0.
            PolygonTrail.velocityX[0] = c.velocityX;
            PolygonTrail.velocityY[0] = c.velocityY;
            for (int step = 0; step < c.steps; ++step) PolygonStep(window);
            return 0;
        });
        // After a step, ringIndex names the slot just written, so this is the newest position. For
        // the start 97 with velocity 3, step one reaches 100, flips to -3 and is clamped to 99;
        // step two gives 96.
        const POINT& point = PolygonTrail.vertexHistory[0][PolygonTrail.ringIndex];
        EXPECT_EQ(point.x, c.expectedX);
        EXPECT_EQ(point.y, c.expectedY);
        EXPECT_EQ(PolygonTrail.velocityX[0], c.expectedVelocityX);
        EXPECT_EQ(PolygonTrail.velocityY[0], c.expectedVelocityY);
    }
}

// Drawn velocities can be several times the base (2 becomes 16 in the velocity table), so with a
// base of 25 a single step may overshoot this small window. The clamp has to hold then too: 0 to
// 63 across and 0 to 47 down.
TEST(PolygonStep, EveryVertexStaysInsideTheClientArea) {
    SaverTask task;
    task.run([&](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
        HWND window = createPlainWindow(instance, 0, 0, 64, 48);
        setStartSettings(30, 20, 25, 25, 32);
        PolygonStart();
        for (int step = 0; step < 2000; ++step) {
            PolygonStep(window);
            for (int v = 0; v < 5; ++v) {
                const POINT& p = PolygonTrail.vertexHistory[v][PolygonTrail.ringIndex];
                if (p.x < 0 || p.x > 63 || p.y < 0 || p.y > 47) {
                    ADD_FAILURE() << "step " << step << ": vertex " << v << " at " << p.x << ", " << p.y;
                    // Ends the task at the first vertex outside, so one fault does not produce
                    // thousands of failures.
                    return 0;
                }
            }
        }
        return 0;
    });
}

// The outline of a Polyline record: its point list.
std::string outlineOf(const TraceRecord& polyline) {
    size_t first = polyline.args.find(',');
    size_t last = polyline.args.rfind(',');
    return polyline.args.substr(first + 1, last - first - 1);
}

// Step n draws its new outline first and, once n has reached the trail length, erases that of step
// n minus the length. With length 5, steps 1 to 4 make one Polyline call, step 5 erases the start
// copy and step 6 the outline of step 1. With length 0 a step erases what it has just drawn.
TEST(PolygonStep, ErasesTheCopyDrawnTrailLengthStepsEarlier) {
    for (short trailLength : {5, 1, 0}) {
        SCOPED_TRACE("trail length " + std::to_string(trailLength));
        SaverTask task;
        std::vector<std::vector<TraceRecord>> polylinesOfStep;
        task.run([&](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
            HWND window = createPlainWindow(instance, 0, 0, 300, 200);
            setStartSettings(40, 30, 2, 3, trailLength);
            PolygonStart();
            for (int step = 1; step <= 12; ++step) {
                // Emptied before each step, so the Polyline records collected below belong to that
                // step alone.
                task.clearTrace();
                PolygonStep(window);
                polylinesOfStep.push_back(callsNamed(task.trace(), "Polyline"));
            }
            return 0;
        });
        // Six points for five vertices, as the outline returns to its first point. All are equal
        // because every vertex starts at the same place.
        const std::string startCopy = "[[40,30],[40,30],[40,30],[40,30],[40,30],[40,30]]";
        for (int step = 1; step <= 12; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const auto& polylines = polylinesOfStep[step - 1];
            ASSERT_EQ(polylines.size(), step < trailLength ? 1u : 2u);
            if (polylines.size() < 2) continue;
            int erasedStep = step - trailLength;
            // Step 0 is the position PolygonStart stored, which no Polyline call ever drew, so its
            // outline is written out by hand. Later outlines are taken from the first call of the
            // step that drew them.
            std::string expected = erasedStep == 0 ? startCopy : outlineOf(polylinesOfStep[erasedStep - 1][0]);
            EXPECT_EQ(outlineOf(polylines[1]), expected);
        }
    }
}

TEST(PolygonStep, TrailLengthZeroLeavesNothingOnScreenWhileTheVerticesMove) {
    SaverTask task({32, 32});
    task.run([&](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
        HWND window = createPlainWindow(instance, 0, 0, 32, 32);
        setStartSettings(3, 5, 1, 1, 0);
        PolygonStart();
        for (int step = 0; step < 20; ++step) PolygonStep(window);
        return 0;
    });
    // With length 0 the ring has only slot 0, which then holds the newest position. Vertex 0 moves
    // at the base velocity of 1, from 3 to 23 in 20 steps; without this check a step that did
    // nothing would also leave the screen black.
    EXPECT_NE(PolygonTrail.vertexHistory[0][0].x, 3);
    EXPECT_EQ(firstWrongPixel(task.platform().screen(), {0, 0, 32, 32}, [](int, int) { return 0u; }), "");
}

TEST(PolygonStep, MakesItsDrawingCallsInOrderAndReleasesEverything) {
    SaverTask task;
    std::vector<TraceRecord> stepCalls;
    int pensBefore = -1, brushesBefore = -1;
    task.run([&](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
        HWND window = createPlainWindow(instance, 0, 0, 300, 200);
        setStartSettings(40, 30, 2, 3, 2);
        PolygonStart();
        // With a trail length of 2 the first step only draws. It runs before the recording so that
        // the recorded step contains both the drawing and the erasing.
        PolygonStep(window);
        pensBefore = task.platform().gdi().livePens();
        brushesBefore = task.platform().gdi().liveBrushes();
        task.clearTrace();
        PolygonStep(window);  // the second step already erases
        for (const auto& record : task.trace())
            if (record.kind == "call") stepCalls.push_back(record);
        // The recorded step is already copied, so the trace is switched off to keep 10000 further
        // steps from piling up in memory. The many steps make a pen left behind in any of them
        // show in the final counts.
        task.platform().trace().keepInMemory(false);
        for (int step = 0; step < 10000; ++step) PolygonStep(window);
        return 0;
    });
    std::vector<std::string> names;
    for (const auto& call : stepCalls) names.push_back(call.name);
    // The third SelectObject has to come before the two DeleteObject calls, because GDI does not
    // allow a pen to be deleted while it is selected into a device context.
    const std::vector<std::string> expected = {"GetClientRect", "GetDC",        "CreatePen",    "CreatePen",
                                               "SelectObject",  "Polyline",     "SelectObject", "Polyline",
                                               "SelectObject",  "DeleteObject", "DeleteObject", "ReleaseDC"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(pensBefore, 0);
    EXPECT_EQ(brushesBefore, 0);
    EXPECT_EQ(task.platform().gdi().livePens(), 0);
    EXPECT_EQ(task.platform().gdi().liveBrushes(), 0);
}

// Replays each step's draws from the saved state: three calls of NextRandom must end at the state
// the step left. For red the third draw is taken modulo 1 and has no effect on the colour, yet
// leaving it out would shift every later draw.
TEST(PolygonStep, MakesExactlyThreeRandomDrawsEvenForRed) {
    SaverTask task;
    int redSteps = 0;
    task.run([&](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
        HWND window = createPlainWindow(instance, 0, 0, 300, 200);
        setStartSettings(40, 30, 2, 3, 5);
        PolygonStart();
        for (int step = 0; step < 30; ++step) {
            DWORD before = randomState;
            PolygonStep(window);
            DWORD after = randomState;
            randomState = before;
            if (NextRandom() % 3 == 0) ++redSteps;
            NextRandom();
            NextRandom();
            EXPECT_EQ(randomState, after) << "step " << step;
        }
        return 0;
    });
    // Makes sure the red case really occurred among the 30 steps.
    EXPECT_GT(redSteps, 0);
}

TEST(PolygonStep, AColourComponentPassing255StartsAgainFromASmallValue) {
    SaverTask task;
    std::vector<TraceRecord> pens;
    task.run([&](HINSTANCE instance, HINSTANCE, LPSTR) -> WORD {
        HWND window = createPlainWindow(instance, 0, 0, 300, 200);
        setStartSettings(40, 30, 2, 3, 5);
        PolygonStart();
        // A generator state whose next step adds 4 to red.
        DWORD state = 1;
        // Tries states until the draws, made in the step's own order, pick red and an amount of 4.
        // For red the modulus is 0 + 5, so an amount of 9 would do (9 % 5 is 4); a negative one
        // cannot match, as % keeps the sign.
        for (;; ++state) {
            randomState = state;
            short component = NextRandom() % 3;
            short amount = NextRandom();
            short modulus = NextRandom() % (component + 1) + 5;
            if (component == 0 && amount % modulus == 4) break;
        }
        // The search itself moved the generator on, so the state found is put back before the step
        // draws from it.
        randomState = state;
        PolygonTrail.lineColor[0] = 253;
        task.clearTrace();
        PolygonStep(window);
        pens = callsNamed(task.trace(), "CreatePen");
        return 0;
    });
    // 253 + 4 is 257, which comes out as 1, that is 257 less 256. Green and blue keep their
    // values, since a step changes one component only.
    EXPECT_EQ(PolygonTrail.lineColor[0], 1);
    EXPECT_EQ(PolygonTrail.lineColor[1], 128);
    EXPECT_EQ(PolygonTrail.lineColor[2], 192);
    // Both pens are created even on this first step, when the trail of 5 has nothing to erase yet.
    // The first has the new colour, 1 + 128 * 256 + 192 * 65536 = 12615681, and the second is
    // black for erasing.
    ASSERT_EQ(pens.size(), 2u);
    EXPECT_EQ(pens[0].args, "[0,1," + std::to_string(RGB(1, 128, 192)) + "]");
    EXPECT_EQ(pens[1].args, "[0,1,0]");
}

}  // namespace
}  // namespace saver::testing
