// --frames: the screen after every Nth timer tick, as DIR/000001.png,
// DIR/000002.png, ... Ticks are where the program draws, so they are where
// its frames are.
#pragma once

#include <filesystem>
#include <string>

namespace velquin::gdi {
class Surface;
}

namespace velquin::runner {

class FrameRecorder {
public:
    FrameRecorder(std::filesystem::path folder, int every);

    // Creates the folder; false with the reason when it cannot be made.
    [[nodiscard]] bool prepare(std::string& error);

    // One WM_TIMER was dispatched. A frame that cannot be written is
    // reported once and ends the recording; the run goes on.
    void timerDispatched(const gdi::Surface& screen);

    int framesWritten() const { return framesWritten_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    static std::string frameName(int number);

private:
    std::filesystem::path folder_;
    int every_;
    long long ticks_ = 0;
    int framesWritten_ = 0;
    std::string error_;
};

}  // namespace velquin::runner
