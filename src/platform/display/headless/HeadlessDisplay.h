// The headless display: no window, virtual time. When the program waits,
// time jumps straight to its deadline or to the next scripted input, so a
// run goes as fast as the machine can.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "display/Display.h"
#include "display/shared/ShutdownSignals.h"

namespace velquin {

struct ScheduledInput {
    uint64_t at = 0;  // virtual milliseconds from the start
    InputEvent event;
};

class HeadlessDisplay : public Display {
public:
    explicit HeadlessDisplay(Size screenSize) : size_(screenSize) {}

    // SIGTERM, SIGINT and SIGHUP end the task from here on, as on the real
    // screens: the program's run, not a test's display, which hears none.
    void endOnSignals() { signals_ = std::make_unique<shared::ShutdownSignals>(); }

    // Input arrives at its time; events keep the order in which they were
    // scheduled when their times are equal.
    void schedule(uint64_t at, const InputEvent& event);
    void schedule(const ScheduledInput& input) { schedule(input.at, input.event); }
    bool hasPendingInput() const { return !pending_.empty(); }

    // Moves virtual time on (for tests); never backwards.
    void advanceTo(uint64_t time);

    // The monitors a test gives the machine, on the screen; none: the whole screen is one.
    void setMonitors(std::vector<Rect> monitors) { monitors_ = std::move(monitors); }

    Size screenSize() const override { return size_; }
    std::vector<Rect> monitors() const override { return monitors_.empty() ? Display::monitors() : monitors_; }
    uint64_t now() override { return now_; }
    std::optional<InputEvent> pollInput() override;
    std::optional<InputEvent> waitForInput(std::optional<uint64_t> deadline) override;
    bool inputCanArrive() const override { return !pending_.empty(); }
    void present(gdi::Surface& screen) override;
    // No bell: the beeps are counted.
    void beep() override { ++beeps_; }

    int framesPresented() const { return framesPresented_; }
    int beeps() const { return beeps_; }

private:
    bool signalled() { return signals_ && signals_->take(); }

    Size size_;
    std::unique_ptr<shared::ShutdownSignals> signals_;
    std::vector<Rect> monitors_;
    uint64_t now_ = 0;
    std::deque<ScheduledInput> pending_;
    int framesPresented_ = 0;
    int beeps_ = 0;
};

}  // namespace velquin
