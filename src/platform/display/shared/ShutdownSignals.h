// SIGTERM, SIGINT and SIGHUP as something the event loop can wait on: the
// handlers only write a byte into a pipe, whose reading end sits in the same
// poll() as the display connection. The previous handlers come back when
// this object goes.
#pragma once

#include <csignal>

namespace velquin::shared {

class ShutdownSignals {
public:
    ShutdownSignals();
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    bool installed() const { return readEnd_ >= 0; }
    // Readable when a signal has come.
    int fd() const { return readEnd_; }
    // True once for every burst of signals that came since the last call.
    bool take();

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    int readEnd_ = -1;
    int writeEnd_ = -1;
    struct sigaction previous_[3] = {};
};

}  // namespace velquin::shared
