// One settings file (.ini) held as its lines, so that a change touches only
// the line it concerns and every other byte is written back as it was read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquin::kernel {

class ProfileFile {
public:
    ProfileFile() = default;
    // Any bytes parse: lines that are neither a section header nor a key
    // (comments, blank lines, junk) are kept and skipped by the look-ups.
    // CR, LF and CR LF all end a line, and each line keeps its own ending; a
    // leading UTF-8 byte-order mark, which editors add, is kept but read past.
    static ProfileFile parse(std::string_view bytes);
    std::string bytes() const;

    // The value of a key as the platform hands it out: blanks around it
    // dropped, one pair of quotes removed. Sections and keys match without
    // regard to case; the first section of a name wins.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // The text after "Key=" that value() reads back as the value itself: the
    // value as it is, or inside one more pair of quotes where the reader
    // would change it (a blank at an end, a pair of quotes around it). Null
    // for a value with a line end, which no line can hold.
    static std::optional<std::string> lineText(std::string_view value);

    // Creates the section or the key when missing; the value's line holds
    // lineText(value), which the caller has made sure exists.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    void removeKey(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);

private:
    struct Line {
        std::string text;    // without its line end
        std::string ending;  // "\r\n", "\n", "\r", or "" for a last line without one
    };
    struct Range {
        size_t header;  // index of the section's header line
        size_t end;     // index of the next header, or the line count
    };

    std::optional<Range> findSection(std::string_view section) const;
    std::optional<size_t> findKey(const Range& range, std::string_view key) const;
    // Inserts a line after the given one (or at the end), keeping the file's line ends.
    void insertLine(size_t after, std::string text);
    void appendLine(std::string text);

    bool byteOrderMark_ = false;
    std::vector<Line> lines_;
    std::string newLineEnding_ = "\r\n";
};

}  // namespace velquin::kernel
