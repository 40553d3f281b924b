/*
 * Checks the simulated clock of the headless display, which moves only when something waits on it.
 * Scheduled input is delivered in order of time, whatever the order of scheduling, and a wait
 * moves the clock to the next event or to its deadline, whichever is earlier.
 */
#include "display/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

namespace velquin {
namespace {

InputEvent keyDown(WORD key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.virtualKey = key;
    return e;
}

TEST(HeadlessDisplay, TimeJumpsToTheDeadlineOrToTheNextInput) {
    HeadlessDisplay display({640, 480});
    display.schedule(300, keyDown('B'));
    display.schedule(100, keyDown('A'));
    display.schedule(300, keyDown('C'));

    EXPECT_FALSE(display.pollInput());
    EXPECT_FALSE(display.waitForInput(50));
    EXPECT_EQ(display.now(), 50u);

    auto first = display.waitForInput(1000);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->virtualKey, 'A');
    EXPECT_EQ(display.now(), 100u);

    // Without a deadline the clock jumps straight from 100 to 300, the time of the next event.
    auto second = display.waitForInput(std::nullopt);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->virtualKey, 'B');
    EXPECT_EQ(display.now(), 300u);
    auto third = display.pollInput();
    ASSERT_TRUE(third) << "events of the same time keep their order and arrive together";
    EXPECT_EQ(third->virtualKey, 'C');

    auto nothing = display.waitForInput(std::nullopt);
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->kind, InputEvent::Kind::NothingLeft);
    EXPECT_FALSE(display.waitForInput(200)) << "a deadline in the past returns at once";
    EXPECT_EQ(display.now(), 300u) << "time never runs backwards";
}

}  // namespace
}  // namespace velquin
