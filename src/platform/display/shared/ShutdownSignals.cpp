/*
 * Turns shutdown signals into bytes in a pipe that an event loop can poll. The constructor
 * publishes the writing end before installing the handlers, and the destructor restores the old
 * handlers before withdrawing and closing it.
 */
#include "ShutdownSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace velquin::shared {

namespace {

// A signal handler can reach nothing but globals; this one holds only the
// pipe's writing end while a ShutdownSignals object exists.
std::atomic<int> signalWriteEnd{-1};

extern "C" void onShutdownSignal(int) {
    // write() may change errno, which the interrupted code could be about to read.
    int saved = errno;
    int fd = signalWriteEnd.load();
    if (fd >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

ShutdownSignals::ShutdownSignals() {
    int ends[2];
    // Non-blocking ends keep the handler from stalling on a full pipe and let take() stop at an
    // empty one. On failure no handler is installed.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    signalWriteEnd.store(writeEnd_);
    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

ShutdownSignals::~ShutdownSignals() {
    if (!installed()) return;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    signalWriteEnd.store(-1);
    close(readEnd_);
    close(writeEnd_);
}

bool ShutdownSignals::take() {
    if (!installed()) return false;
    bool any = false;
    char buffer[16];
    while (read(readEnd_, buffer, sizeof buffer) > 0) any = true;
    return any;
}

}  // namespace velquin::shared
