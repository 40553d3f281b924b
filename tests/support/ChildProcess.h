// A program run by a test: started with arguments and extra environment,
// its standard output and error kept, ended by the test if it runs too long.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velquin::testing {

class ChildProcess {
public:
    // Starts `arguments[0]` (looked up on PATH) with `environment` added to ours.
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status (128 + signal when killed), or nullopt when it is still
    // running after `timeout`.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    void signal(int number);
    // Everything written so far (reads what is waiting without blocking).
    const std::string& output();
    const std::string& errors();

    // Runs a program to its end and returns its standard output; the status goes to `status`.
    static std::string run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                           int* status = nullptr);

private:
    void drain();

    pid_t pid_ = -1;
    std::optional<int> status_;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string output_;
    std::string errors_;
};

}  // namespace velquin::testing
