// The intro's choice and driver: which kind runs for each "introType", how
// many ticks it draws on, and what every tick leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "saver/IntroTestSupport.h"

#include "animation/Intro.h"
#include "animation/Random.h"

namespace velquin::testing {
namespace {

using Words = std::vector<std::string>;

// The pens and brushes each kind makes and deletes on a tick that draws, and
// on the tick that ends.
Words expectedObjects(int kind, bool drawing) {
    // One "draw" stands for all the painting of a tick: kind 11 makes 33 drawing calls at 640x480
    // and still counts as a single word here.
    Words draw = drawing ? Words{"draw"} : Words{};
    auto around = [&](Words before, Words after) {
        before.insert(before.end(), draw.begin(), draw.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    Words ringsAndZoom = around({"new pen", "select pen", "new hollow", "select hollow"},
                                {"restore hollow", "delete hollow", "restore pen", "delete pen"});
    // In all three lists an object is restored out of the DC before it is deleted, because GDI
    // does not delete a pen or brush that is still selected. The squares release the brush first
    // although the pen was selected last; the other two lists undo their selections in exact
    // reverse.
    Words squares = around({"new pen", "new brush", "select brush", "select pen"},
                           {"restore brush", "delete brush", "restore pen", "delete pen"});
    Words slidesAndMelt = around({"new brush", "select brush", "new pen", "select pen"},
                                 {"restore pen", "delete pen", "restore brush", "delete brush"});
    // Kinds 0, 1 and 3 to 6 make and delete their objects even on a tick that draws nothing, while
    // 2, 11 and 12 must find out that they are done before making any. Kinds 7 to 10 only blit and
    // need no pen or brush.
    switch (kind) {
        case 0:
        case 1: return ringsAndZoom;
        case 2: return drawing ? squares : Words{};
        case 3:
        case 4:
        case 5:
        case 6: return slidesAndMelt;
        case 7:
        case 8:
        case 9:
        case 10: return draw;
        case 11: return drawing ? ringsAndZoom : Words{};
        case 12: return drawing ? slidesAndMelt : Words{};
        default: return {};
    }
}

// Every tick of a running intro: the client rectangle and a DC first, the
// cursor hidden around the step, the DC given back last.
void expectFramedTick(const std::vector<TraceRecord>& calls, const std::string& window, const std::string& dc) {
    // Whatever comes before GetClientRect is skipped, which leaves room for calls such as the
    // settings read of the first tick.
    size_t first = 0;
    while (first < calls.size() && calls[first].name != "GetClientRect") ++first;
    // Covers a missing GetClientRect too: first then equals the size, and the check fails before
    // anything is indexed. It leaves only this helper, so the caller has to look for the failure
    // itself.
    ASSERT_GE(calls.size(), first + 5);
    EXPECT_EQ(calls[first].text(), "GetClientRect(" + window + ",null)");
    EXPECT_EQ(calls[first + 1].text(), "GetDC(" + window + ")");
    EXPECT_EQ(calls[first + 2].text(), "ShowCursor(0)");
    EXPECT_EQ(calls[calls.size() - 2].text(), "ShowCursor(1)");
    EXPECT_EQ(calls.back().text(), "ReleaseDC(" + window + "," + dc + ")");
}

// The fill must cover the whole client area and use the very handle that GetStockObject returned
// in the same tick.
void expectBlackFill(const std::vector<TraceRecord>& calls, const std::string& dc, Size size) {
    auto stock = onlyNamed(calls, "GetStockObject");
    auto fills = onlyNamed(calls, "FillRect");
    ASSERT_EQ(stock.size(), 1u);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(stock[0].text(), "GetStockObject(4)");
    EXPECT_EQ(fills[0].text(), "FillRect(" + dc + ",[0,0," + std::to_string(size.width) + "," +
                                   std::to_string(size.height) + "]," + stock[0].result + ")");
}

struct SizeCase {
    Size size;
};
// GoogleTest finds this through the argument's type and prints "640x480" in a failure instead of
// raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.size.width << "x" << c.size.height; }

class IntroTicks : public ::testing::TestWithParam<SizeCase> {};

// Each kind draws on its number of ticks, ends on the next with nothing drawn
// and the screen filled black, and after that the intro makes no call. Every
// tick restores the cursor count and leaves no pen or brush alive.
TEST_P(IntroTicks, EveryKindDrawsItsTicksThenEndsBlack) {
    Size size = GetParam().size;
    // Kind 13 has no drawing ticks, so its first tick is already the one that ends black.
    for (int kind = 0; kind <= 13; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        IntroScreen screen(size, std::to_string(kind));
        std::string window = std::to_string(screen.window().value);
        // Taken before the first tick, so a hide and show that do not balance show up on the tick
        // that caused them.
        short cursor = screen.cursorCount();
        int drawing = drawingTicksOfKind(kind, size.width, size.height);
        for (int tick = 1; tick <= drawing + 1; ++tick) {
            SCOPED_TRACE("tick " + std::to_string(tick));
            ASSERT_EQ(screen.tick(), 1);
            const auto& calls = screen.calls();
            // At 100x60 kind 1 still draws on tick 31, as 2 * 30 = 60 is not above 60, and draws
            // nothing on tick 32, where 2 * 31 = 62.
            bool ending = tick == drawing + 1;
            // Kind 1 keeps its 32 ticks below 64 pixels, with no outline
            // left to draw once its sides would cross.
            bool draws = !ending && !(kind == 1 && 2 * (tick - 1) > std::min(size.width, size.height));
            expectFramedTick(calls, window, screen.dc());
            EXPECT_EQ(objectSequence(calls), expectedObjects(kind, draws));
            EXPECT_EQ(screen.cursorCount(), cursor);
            EXPECT_EQ(screen.livePensAndBrushes(), 0);
            // The kind is chosen on the first tick and kept, so later ticks must not read the
            // setting again.
            EXPECT_EQ(onlyNamed(calls, "GetPrivateProfileInt").size(), tick == 1 ? 1u : 0u);
            if (!ending) {
                EXPECT_TRUE(onlyNamed(calls, "FillRect").empty());
            } else {
                expectBlackFill(calls, screen.dc(), size);
                EXPECT_TRUE(screen.screenIsBlack());
            }
            // Stops at the first bad tick, including failures inside the helpers, whose ASSERTs do
            // not leave this test. Otherwise one fault would be reported again for hundreds of
            // ticks.
            if (HasFailure()) return;
        }
        // Asked twice, to see that the finished state lasts and is not a single skipped tick.
        EXPECT_EQ(screen.tick(), 0);
        EXPECT_TRUE(screen.calls().empty());
        EXPECT_EQ(screen.tick(), 0);
        EXPECT_TRUE(screen.calls().empty());
    }
}

// The sizes reach the edges of the counts: 481 is odd, 350 is not a multiple of the slide's step
// of 4, and 100x60 lies below the 64 and 128 pixels that kind 1 and the squares and blocks work
// with.
INSTANTIATE_TEST_SUITE_P(Screens, IntroTicks,
                         ::testing::Values(SizeCase{{640, 480}}, SizeCase{{640, 350}}, SizeCase{{1024, 768}},
                                           SizeCase{{640, 481}}, SizeCase{{100, 60}}),
                         [](const auto& info) {
                             return std::to_string(info.param.size.width) + "x" +
                                    std::to_string(info.param.size.height);
                         });

TEST(IntroTickTable, TheTableOfTheIssueAt640x480) {
    std::vector<int> ticks;
    for (int kind = 0; kind <= 13; ++kind) ticks.push_back(drawingTicksOfKind(kind, 640, 480));
    // Half the height gives 240 for kind 0, and the slides take 480 / 4 = 120 or 640 / 8 = 80
    // ticks. Parts of a step round up: 481 gives 241, and 350 / 4 gives 88. Kind 11 loses 64 a
    // tick from one less than the height: 479 - 7 * 64 = 31 still draws, and 767 allows 11 ticks,
    // not 12.
    EXPECT_EQ(ticks, (std::vector<int>{240, 32, 128, 120, 120, 80, 80, 127, 127, 127, 127, 7, 384, 0}));
    EXPECT_EQ(drawingTicksOfKind(11, 1024, 768), 11);
    EXPECT_EQ(drawingTicksOfKind(0, 640, 481), 241);
    EXPECT_EQ(drawingTicksOfKind(3, 640, 350), 88);
}

// The generator's next number from a given state, as the saver's NextRandom.
short nextFrom(DWORD& state) {
    // The product wraps modulo 2^32 because DWORD is unsigned. The result is bits 16 to 30, so it
    // lies between 0 and 32767 and is never negative.
    state = state * 214013u + 2531011u;
    return short((state >> 16) & 0x7FFF);
}

struct ChoiceCase {
    const char* introType;  // null: no settings file at all
    short kind;             // -100: a random pick
    bool writesMinusOne;
};
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << "introType " << (c.introType ? c.introType : "missing");
}

// A remainder by 14 lies between -13 and 13, so this mark cannot be taken for a set kind.
constexpr short kRandom = -100;

class IntroChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(IntroChoice, ChoosesTheKindOnceAndWritesBackOnlyMinusOne) {
    const ChoiceCase& c = GetParam();
    IntroScreen screen({64, 48}, c.introType ? std::optional<std::string>(c.introType) : std::nullopt);
    std::string before = screen.settingsText();
    // This seed yields 26491, and 26491 % 14 = 3, a slide, which uses no random numbers. A seed
    // that led to kind 2, 7 to 10 or 12 would advance randomState further within the same tick and
    // fail the comparison below.
    randomState = 0x2468ACE1;
    DWORD state = randomState;
    short expected = c.kind == kRandom ? short(nextFrom(state) % 14) : c.kind;

    WORD first = screen.tick();
    auto reads = onlyNamed(screen.calls(), "GetPrivateProfileInt");
    ASSERT_EQ(reads.size(), 1u);
    // The default of -1 makes a missing key read the same as an explicit "-1".
    EXPECT_EQ(reads[0].text(), R"(GetPrivateProfileInt("Screen Saver.Velquin","introType",-1,"control.ini"))");
    EXPECT_EQ(IntroState.introKind, expected);
    EXPECT_EQ(randomState, state) << "a random pick draws once, a set kind not at all";

    auto writes = onlyNamed(screen.calls(), "WritePrivateProfileString");
    if (c.writesMinusOne) {
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].text(),
                  R"(WritePrivateProfileString("Screen Saver.Velquin","introType","-1","control.ini"))");
        EXPECT_NE(screen.settingsText().find("[Screen Saver.Velquin]"), std::string::npos);
        EXPECT_NE(screen.settingsText().find("introType=-1"), std::string::npos);
    } else {
        EXPECT_TRUE(writes.empty());
        EXPECT_EQ(screen.settingsText(), before);
    }

    // "-3" switches the intro off: the first tick reads the setting, touches neither DC nor
    // cursor, and leaves the desktop visible.
    if (std::string(c.introType ? c.introType : "") == "-3") {
        EXPECT_EQ(first, 0);
        EXPECT_EQ(IntroState.introActive, 0);
        EXPECT_TRUE(onlyNamed(screen.calls(), "GetDC").empty());
        EXPECT_TRUE(onlyNamed(screen.calls(), "ShowCursor").empty());
        EXPECT_EQ(screen.calls().size(), 1u);
        EXPECT_TRUE(screen.screenIs(desktopPixel));
    } else {
        EXPECT_EQ(first, 1);
    }
    // No effect belongs to 13 or to a negative kind, so the first tick goes straight to the black
    // fill.
    if (expected == 13 || expected < 0) {
        EXPECT_EQ(countDrawing(screen.calls()), 0);
        EXPECT_EQ(onlyNamed(screen.calls(), "FillRect").size(), 1u);
        EXPECT_TRUE(screen.screenIsBlack());
    }

    // A change of the setting during the run is not seen.
    screen.tick();
    EXPECT_EQ(IntroState.introKind, expected);
    if (expected == 13 || expected < 0 || std::string(c.introType ? c.introType : "") == "-3") {
        EXPECT_TRUE(screen.calls().empty());
        EXPECT_EQ(screen.tick(), 0);
    }
}

// The value is reduced by 14 with its sign kept: 25 gives 11 and -15 gives -1. That -1 is not the
// random setting, so nothing is written back. 65535 held in 16 bits is -1 from the start, and so
// it does count as random.
INSTANTIATE_TEST_SUITE_P(Values, IntroChoice,
                         ::testing::Values(ChoiceCase{nullptr, kRandom, true}, ChoiceCase{"-1", kRandom, true},
                                           ChoiceCase{"-2", 13, false}, ChoiceCase{"-3", 0, false},
                                           ChoiceCase{"13", 13, false}, ChoiceCase{"14", 0, false},
                                           ChoiceCase{"-14", 0, false}, ChoiceCase{"25", 11, false},
                                           ChoiceCase{"27", 13, false}, ChoiceCase{"-4", -4, false},
                                           ChoiceCase{"-15", -1, false}, ChoiceCase{"65535", kRandom, true}),
                         [](const auto& info) {
                             std::string name = info.param.introType ? info.param.introType : "missing";
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "-3" becomes "m3".
                             for (char& ch : name)
                                 if (ch == '-') ch = 'm';
                             return name;
                         });

}  // namespace
}  // namespace velquin::testing
