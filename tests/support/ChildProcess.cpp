/*
 * Forks a program with its standard output and error on two pipes and gathers both texts in
 * memory. Reading goes through drain, which appends what the pipes hold at that moment. Questions
 * about the process go through running, which reaps the child and keeps its exit status in status_
 * for later calls. The destructor kills a child that still runs, so a test may drop the object
 * before its program ends.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velquin::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    int out[2], err[2];
    // The flag closes the pipe ends at exec; the duplicates that dup2 puts on 1 and 2 do not carry
    // it and stay open.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) std::abort();
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) variables.emplace_back(*e);
    for (const std::string& added : environment) {
        // The name keeps its "=", so "PATH=/x" replaces "PATH=/usr/bin" but leaves "PATHEXT=a" in
        // place.
        std::string name = added.substr(0, added.find('=') + 1);
        std::erase_if(variables, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
        variables.push_back(added);
    }
    std::vector<char*> argv, envp;
    // These pointers lead into the strings of arguments and variables, so neither vector may
    // change between here and exec.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& v : variables) envp.push_back(const_cast<char*>(v.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        environ = envp.data();
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    fcntl(outFd_, F_SETFL, O_NONBLOCK);
    fcntl(errFd_, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
    if (running()) {
        signal(SIGKILL);
        wait(std::chrono::seconds(5));
    }
    close(outFd_);
    close(errFd_);
}

bool ChildProcess::running() {
    // A reaped child cannot be waited for again, so the stored status answers from then on.
    if (status_) return false;
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done != pid_) return true;
    // An exit with 3 gives 3; an end by SIGKILL, number 9, gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        // Without reading here, a child that fills a pipe would block in its write and never end.
        drain();
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        pollfd outputs[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
        poll(outputs, 2, 5);
    }
    // Takes what the child wrote between the last read in the loop and its end.
    drain();
    return status_;
}

void ChildProcess::signal(int number) {
    // The pid of a reaped child may already belong to another process, hence the check first.
    if (running()) kill(pid_, number);
}

void ChildProcess::drain() {
    char buffer[4096];
    ssize_t n;
    while ((n = read(outFd_, buffer, sizeof buffer)) > 0) output_.append(buffer, size_t(n));
    while ((n = read(errFd_, buffer, sizeof buffer)) > 0) errors_.append(buffer, size_t(n));
}

const std::string& ChildProcess::output() {
    drain();
    return output_;
}

const std::string& ChildProcess::errors() {
    drain();
    return errors_;
}

std::string ChildProcess::run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                              int* status) {
    ChildProcess child(arguments, environment);
    std::optional<int> result = child.wait(std::chrono::seconds(30));
    // After 30 seconds without an end the status is -1, and the destructor kills the child once
    // its output is copied.
    if (status) *status = result.value_or(-1);
    return child.output();
}

}  // namespace velquin::testing
