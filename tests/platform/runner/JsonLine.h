// Reads one line of a trace file as a JSON object, strictly, so that a test
// finds out when a line is not valid JSON.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velquin::testing {

// The members of the object, each as its JSON text (strings with their
// quotes), or nullopt when the line is not one valid JSON object.
std::optional<std::map<std::string, std::string>> parseJsonObjectLine(std::string_view line);

}  // namespace velquin::testing
