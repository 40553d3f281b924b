/*
 * Saves the screen as numbered PNG files while timer ticks are reported to it, and stops for good
 * once error_ is set.
 */
#include "FrameRecorder.h"

#include <cstdio>

#include "gdi/PngFile.h"

namespace velquin::runner {

FrameRecorder::FrameRecorder(std::filesystem::path folder, int every) : folder_(std::move(folder)), every_(every) {}

bool FrameRecorder::prepare(std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(folder_, failure);
    if (failure || !std::filesystem::is_directory(folder_)) {
        error = "cannot make the frames folder " + folder_.string() +
                (failure ? ": " + failure.message() : std::string(": not a folder"));
        return false;
    }
    return true;
}

std::string FrameRecorder::frameName(int number) {
    char name[32];
    // Zero-padding keeps the names in frame order when sorted, up to 999999.
    std::snprintf(name, sizeof name, "%06d.png", number);
    return name;
}

void FrameRecorder::timerDispatched(const gdi::Surface& screen) {
    // With every_ at 3, ticks 3, 6 and 9 are written. It is a divisor, so it must not be 0.
    if (failed() || ++ticks_ % every_ != 0) return;
    auto file = folder_ / frameName(framesWritten_ + 1);
    gdi::PngResult written = gdi::writePng(screen, file);
    if (!written.ok) {
        error_ = "--frames: " + written.error;
        std::fprintf(stderr, "zarn4olv: %s; no further frames are written\n", error_.c_str());
        return;
    }
    // Counted after a successful write, so the numbers have no gaps.
    ++framesWritten_;
}

}  // namespace velquin::runner
