#include "CallTrace.h"

#include <cctype>
#include <cstring>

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
        if (!take('{')) return std::nullopt;
        if (take('}')) return members;
        do {
            skipBlanks();
            size_t keyStart = at_;
            if (!string()) return std::nullopt;
            std::string key(text_.substr(keyStart + 1, at_ - keyStart - 2));
            if (!take(':')) return std::nullopt;
            skipBlanks();
            size_t valueStart = at_;
            if (!value()) return std::nullopt;
            members[key] = std::string(text_.substr(valueStart, at_ - valueStart));
        } while (take(','));
        if (!take('}')) return std::nullopt;
        return members;
    }

    std::optional<std::vector<std::string>> items() {
        std::vector<std::string> found;
        if (!take('[')) return std::nullopt;
        if (take(']')) return found;
        do {
            skipBlanks();
            size_t start = at_;
            if (!value()) return std::nullopt;
            found.emplace_back(text_.substr(start, at_ - start));
        } while (take(','));
        if (!take(']')) return std::nullopt;
        return found;
    }

private:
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
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    bool value() {
        skipBlanks();
        if (at_ >= text_.size()) return false;
        switch (text_[at_]) {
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
            unsigned char c = text_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c != '\\') continue;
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
        if (at_ < text_.size() && text_[at_] == '0') {
            ++at_;
        } else if (!digits()) {
            return false;
        }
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
    if (!members || !reader.atEnd()) return std::nullopt;
    return members;
}

std::vector<std::string> listItems(std::string_view list) {
    JsonReader reader(list);
    auto found = reader.items();
    if (!found || !reader.atEnd()) return {};
    return *found;
}

std::string TraceRecord::text() const {
    std::string s = name + "(";
    for (size_t i = 0; i < arguments.size(); ++i) s += (i ? "," : "") + arguments[i];
    return s + ")";
}

TraceRecord parseTraceLine(const std::string& line) {
    TraceRecord record;
    record.raw = line;
    auto members = parseJsonObjectLine(line);
    if (!members) return record;
    auto field = [&](const char* key) {
        auto found = members->find(key);
        return found == members->end() ? std::string() : found->second;
    };
    if (auto time = field("t"); !time.empty()) record.time = std::stol(time);
    for (const char* kind : {"call", "enter", "leave"}) {
        std::string name = field(kind);
        // A name is a JSON string; its text holds no escapes.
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

}  // namespace velquin::testing
