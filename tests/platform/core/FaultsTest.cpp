/*
 * Checks that fault descriptions are parsed strictly and that a set of faults picks out the right
 * calls by operation name and call count.
 */
#include "base/Faults.h"

#include <gtest/gtest.h>

namespace velquin {
namespace {

TEST(Faults, ParsesNamesAndCallNumbers) {
    struct Case {
        const char* text;
        bool ok;
        const char* operation;
        int nth;
    };
    // An nth of 0 stands for every call and comes from a name without a colon; written out, as in
    // "GetDC:0", it is refused.
    const Case cases[] = {
        {"SetTimer", true, "SetTimer", 0}, {"GetDC:3", true, "GetDC", 3}, {"DialogBox:1", true, "DialogBox", 1},
        {"Polyline", false, "", 0},        {"GetDC:0", false, "", 0},     {"GetDC:x", false, "", 0},
        {"GetDC:", false, "", 0},          {"GetDC:2x", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto fault = Faults::parse(c.text, error);
        ASSERT_EQ(fault.has_value(), c.ok) << c.text << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            // A refused text leaves no fault to look into, only the error.
            continue;
        }
        EXPECT_EQ(fault->operation, c.operation);
        EXPECT_EQ(fault->nthCall, c.nth);
    }
}

TEST(Faults, FailsTheNthCallOrEveryCall) {
    // Calls are counted per operation: GetDC fails on its second call alone, SetTimer on all of
    // them.
    Faults faults({{"GetDC", 2}, {"SetTimer", 0}});
    EXPECT_FALSE(faults.shouldFail("GetDC"));
    EXPECT_TRUE(faults.shouldFail("GetDC"));
    EXPECT_FALSE(faults.shouldFail("GetDC"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(faults.shouldFail("SetTimer"));
    EXPECT_FALSE(faults.shouldFail("WinHelp"));
}

}  // namespace
}  // namespace velquin
