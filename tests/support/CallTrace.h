// Reads the call trace back, strictly: a line is one JSON object, and a
// field is found by the reader, never by searching the text (a quoted text
// may hold anything a search would look for).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquin::testing {

// The members of the object, each as its JSON text (strings with their
// quotes), or nullopt when the line is not one valid JSON object.
std::optional<std::map<std::string, std::string>> parseJsonObjectLine(std::string_view line);
// The items of a JSON list, each as its JSON text: "[1,[2,3],\"a\"]" gives
// 1, [2,3] and "a"; empty when the text is not one valid JSON list.
std::vector<std::string> listItems(std::string_view list);

// One record of the call trace: a call into the platform ("call"), the
// platform calling one of the program's procedures ("enter", "leave"), or a
// record of another kind (kind empty, the whole line in raw).
struct TraceRecord {
    long time = 0;  // virtual milliseconds
    std::string kind;
    std::string name;
    std::string args;                    // the JSON list, as written
    std::vector<std::string> arguments;  // its items, each as JSON text
    std::string result;                  // the JSON value, as written
    std::string out;                     // what the call wrote into the program's memory, as written
    std::string raw;

    // "Name(a,b,c)", the arguments as JSON text.
    std::string text() const;
    int arg(size_t index) const { return std::stoi(arguments.at(index)); }
};

TraceRecord parseTraceLine(const std::string& line);
// The records of the lines, empty lines left out.
std::vector<TraceRecord> parseTrace(const std::vector<std::string>& lines);
// The records of a trace file; none when there is no file.
std::vector<TraceRecord> readTrace(const std::filesystem::path& file);

}  // namespace velquin::testing
