/*
 * Turns a trace with one JSON object per line into TraceRecords: readTrace() collects the lines,
 * parseTrace() drops the empty ones and parseTraceLine() picks out the fields. Underneath,
 * JsonReader moves a single position through the text and checks the grammar without converting
 * values. Members and items come out as raw slices of the source, so strings keep their quotes and
 * escapes, and a nested list stays text that listItems() can split in its turn.
 */
#include "CallTrace.h"

#include <cctype>
#include <cstring>
#include <fstream>

namespace velquin::testing {

namespace {

// A strict reader of RFC 8259 values; each method consumes one element and
// reports whether it was well formed.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    bool atEnd() {
        skipBlanks();
        return at_ == text_.size();
    }

    std::optional<std::map<std::string, std::string>> object() {
        std::map<std::string, std::string> members;
        // The slices are cut by position: string() leaves at_ just past the closing quote, so the
        // length less 2 drops both quotes. A key that occurs twice keeps its last value.
        bool read = sequence('{', '}', [&] {
            size_t keyStart = at_;
            if (!string()) return false;
            std::string key(text_.substr(keyStart + 1, at_ - keyStart - 2));
            if (!take(':')) return false;
            // Done before valueStart is noted, or the blanks after the colon would become part of
            // the slice.
            skipBlanks();
            size_t valueStart = at_;
            if (!value()) return false;
            members[key] = std::string(text_.substr(valueStart, at_ - valueStart));
            return true;
        });
        if (!read) return std::nullopt;
        return members;
    }

    std::optional<std::vector<std::string>> items() {
        std::vector<std::string> found;
        bool read = sequence('[', ']', [&] {
            size_t start = at_;
            if (!value()) return false;
            found.emplace_back(text_.substr(start, at_ - start));
            return true;
        });
        if (!read) return std::nullopt;
        return found;
    }

private:
    // An object's or a list's elements between its brackets, separated by
    // commas, each read by element (which starts at its first character).
    template <typename Element>
    bool sequence(char open, char close, Element element) {
        // Empty brackets are accepted, but a comma must be followed by another element, so [1,]
        // fails. Nothing moves at_ back after a failure, which is why a failed element fails the
        // whole read.
        if (!take(open)) return false;
        if (take(close)) return true;
        do {
            skipBlanks();
            if (!element()) return false;
        } while (take(','));
        return take(close);
    }

    void skipBlanks() {
        while (at_ < text_.size() && std::strchr(" \t\r\n", text_[at_])) ++at_;
    }
    bool take(char c) {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        // What follows the word is not looked at here: in [truex] the x makes the closing take()
        // fail.
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    bool value() {
        skipBlanks();
        if (at_ >= text_.size()) return false;
        switch (text_[at_]) {
            // A nested object or list is read in full only to check it and to move past it; the
            // caller cuts its text out by position.
            case '{': return object().has_value();
            case '[': return items().has_value();
            case '"': return string();
            case 't': return word("true");
            case 'f': return word("false");
            case 'n': return word("null");
            default: return number();
        }
    }

    bool string() {
        if (at_ >= text_.size() || text_[at_] != '"') return false;
        for (++at_; at_ < text_.size(); ++at_) {
            // Unsigned, so that the bytes of UTF-8 characters, 0x80 and up, are not taken for
            // control characters below.
            unsigned char c = text_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c != '\\') continue;
            // Steps onto the escaped character, so that an escaped quote does not end the string;
            // the loop's own increment then moves past it, or past the last hex digit after a u.
            if (++at_ >= text_.size()) return false;
            char escaped = text_[at_];
            if (escaped == 'u') {
                for (int i = 0; i < 4; ++i)
                    if (++at_ >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[at_]))) return false;
            } else if (!std::strchr("\"\\/bfnrt", escaped)) {
                return false;
            }
        }
        return false;
    }

    bool digits() {
        size_t start = at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        return at_ > start;
    }

    bool number() {
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        // A leading zero stands alone: of 012 only the 0 is consumed, and the leftover 12 makes
        // the enclosing read fail.
        if (at_ < text_.size() && text_[at_] == '0') {
            ++at_;
        } else if (!digits()) {
            return false;
        }
        // The comma operator steps over the point before digits() looks, so 1. without a fraction
        // is refused.
        if (at_ < text_.size() && text_[at_] == '.' && (++at_, !digits())) return false;
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (!digits()) return false;
        }
        return true;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

std::optional<std::map<std::string, std::string>> parseJsonObjectLine(std::string_view line) {
    JsonReader reader(line);
    auto members = reader.object();
    // Blanks may follow the object, but other text after it refuses the whole line.
    if (!members || !reader.atEnd()) return std::nullopt;
    return members;
}

std::vector<std::string> listItems(std::string_view list) {
    JsonReader reader(list);
    auto found = reader.items();
    // Malformed text, an absent list (an empty string) and a real [] all give the same empty
    // result.
    if (!found || !reader.atEnd()) return {};
    return *found;
}

std::string TraceRecord::text() const {
    std::string s = name + "(";
    // Arguments appear as the trace wrote them: name f with the items 1 and "a" gives f(1,"a").
    for (size_t i = 0; i < arguments.size(); ++i) s += (i ? "," : "") + arguments[i];
    return s + ")";
}

TraceRecord parseTraceLine(const std::string& line) {
    TraceRecord record;
    record.raw = line;
    auto members = parseJsonObjectLine(line);
    // A line that is no JSON object still yields a record, with only raw filled in.
    if (!members) return record;
    auto field = [&](const char* key) {
        auto found = members->find(key);
        return found == members->end() ? std::string() : found->second;
    };
    // The slice has to start with a number: 12.7 is cut to 12, while a quoted value would make
    // std::stol throw.
    if (auto time = field("t"); !time.empty()) record.time = std::stol(time);
    // The first of the three keys that holds a quoted name decides the kind. The size test comes
    // first because an absent key gives an empty string, on which front() must not be called.
    for (const char* kind : {"call", "enter", "leave"}) {
        std::string name = field(kind);
        // The names of operations and procedures are plain words, in quotes.
        if (name.size() < 2 || name.front() != '"') continue;
        record.kind = kind;
        record.name = name.substr(1, name.size() - 2);
        record.args = field("args");
        record.arguments = listItems(record.args);
        record.result = field("result");
        record.out = field("out");
        break;
    }
    return record;
}

std::vector<TraceRecord> parseTrace(const std::vector<std::string>& lines) {
    std::vector<TraceRecord> records;
    for (const auto& line : lines)
        if (!line.empty()) records.push_back(parseTraceLine(line));
    return records;
}

// A file that cannot be opened gives no lines, so its result looks the same as that of an empty
// trace.
std::vector<TraceRecord> readTrace(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return parseTrace(lines);
}

}  // namespace velquin::testing
