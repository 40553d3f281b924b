// The call trace: one JSON object a line for every call that the program
// makes into the platform, and for every call of the program's procedures by
// the platform. A record is written when its call returns, so whatever the
// call caused comes first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/TraceJson.h"
#include "files/OutputFile.h"

namespace velquin {

class Tracer {
public:
    explicit Tracer(std::function<uint64_t()> clock);

    // Records go to the file, and are kept in memory when asked (for tests).
    // The file is written at the path given: a device or a pipe stays one.
    [[nodiscard]] bool openFile(const std::string& path, std::string& error);
    // A record that cannot be written ends the file's trace, with one line
    // on standard error; finish then reports the failure.
    [[nodiscard]] bool finish();
    void keepInMemory(bool keep) { keepLines_ = keep; }
    bool enabled() const { return writingFile() || keepLines_; }
    const std::vector<std::string>& lines() const { return lines_; }

    // A buffer of the program that holds what was typed into a password
    // field: a text that starts in it is recorded as asterisks. Over-masking a
    // buffer that is later used for something else is harmless; the reverse is not.
    void markSecret(const char* buffer, size_t size);
    void forgetSecret(const char* buffer, size_t size);
    bool holdsSecret(const char* text) const;
    // A text argument as the trace shows it.
    std::string text(const char* text) const;
    void clearLines() { lines_.clear(); }

    // A call into the platform: name, result and arguments in the operation's order.
    template <typename Result, typename... Args>
    void call(std::string_view name, const Result& result, const Args&... args) {
        if (!enabled()) return;
        writeCall(name, json::list(args...), json::value(result), {});
    }

    // The same, with what the operation wrote back to the caller.
    template <typename Result, typename Out, typename... Args>
    void callWithOut(std::string_view name, const Result& result, const Out& out, const Args&... args) {
        if (!enabled()) return;
        writeCall(name, json::list(args...), json::value(result), json::value(out));
    }

    // A call without a result (a void operation).
    template <typename... Args>
    void callVoid(std::string_view name, const Args&... args) {
        if (!enabled()) return;
        writeCall(name, json::list(args...), "null", {});
    }
    template <typename Out, typename... Args>
    void callVoidWithOut(std::string_view name, const Out& out, const Args&... args) {
        if (!enabled()) return;
        writeCall(name, json::list(args...), "null", json::value(out));
    }

    // The platform calls one of the program's procedures, and it returns.
    template <typename... Args>
    void enter(std::string_view procedure, const Args&... args) {
        if (!enabled()) return;
        writeEnter(procedure, json::list(args...));
    }
    template <typename Result>
    void leave(std::string_view procedure, const Result& result) {
        if (!enabled()) return;
        writeLeave(procedure, json::value(result));
    }

private:
    void writeCall(std::string_view name, const std::string& args, const std::string& result, const std::string& out);
    void writeEnter(std::string_view procedure, const std::string& args);
    void writeLeave(std::string_view procedure, const std::string& result);
    void emit(std::string line);
    bool writingFile() const { return output_.isOpen() && !output_.failed(); }
    void reportFailure() const;

    std::function<uint64_t()> clock_;
    files::OutputFile output_;
    bool keepLines_ = false;
    std::vector<std::string> lines_;
    struct Range {
        const char* begin;
        const char* end;
    };
    std::vector<Range> secrets_;
};

}  // namespace velquin
