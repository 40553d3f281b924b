/*
 * Splits a settings file into lines, looks up and edits keys by section, and joins the lines back
 * into bytes. Look-ups first find a section's range of lines and then search for the key inside
 * it, reading each line afresh through small helpers that return views into its text. Edits go
 * through the same look-ups and change, insert or erase single lines or a section's range, so
 * comments and unusual spacing elsewhere survive. Ranges are plain indexes into the line list, so
 * one found before an insertion or removal must not be used after it.
 */
#include "ProfileFile.h"

#include <cassert>

#include "base/CodePage1252.h"

namespace velquin::kernel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text, so it must not outlive that text. Text made only of
// blanks comes back empty.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// "[Name]" with blanks allowed around; a header without its closing bracket
// still names a section, as the platform's reader took it.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimBlanks(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    // Whatever follows the first closing bracket is dropped: "[ Boot ] x" gives "Boot". Without a
    // bracket find returns npos, and substr takes the whole rest.
    return trimBlanks(line.substr(0, line.find(']')));
}

// "Key=value"; a line starting with ';' is a comment even when it holds '='.
std::optional<std::string_view> keyName(std::string_view line) {
    std::string_view trimmed = trimBlanks(line);
    // A '[' rules the line out before '=' is looked for, so "[a=b]" is a header and never a key.
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
    size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return trimBlanks(trimmed.substr(0, equals));
}

// Splits at the first '=', the same place keyName does, so "a=b=c" has the key "a" and the value
// "b=c". Only meant for lines that keyName accepts.
std::string_view rawValue(std::string_view line) { return line.substr(line.find('=') + 1); }

std::string_view unquote(std::string_view text) {
    // The size check keeps a lone quote from counting as both ends of a pair. The two ends must be
    // the same character, so "'a\"" stays as it is.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

// Runs the reader's own steps, trimming and then unquoting, and adds quotes only when they would
// alter the value. For example 'x' in single quotes is stored as "'x'" in double quotes, and
// reading takes off only the outer pair.
std::optional<std::string> ProfileFile::lineText(std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    // Any text inside quotes reads back whole: the blanks trimmed lie outside
    // them, and only the outer pair is taken away.
    if (unquote(trimBlanks(value)) != value) return "\"" + std::string(value) + "\"";
    return std::string(value);
}

ProfileFile ProfileFile::parse(std::string_view bytes) {
    ProfileFile file;
    // The mark is cut off before the lines are split; left in place, it would stand before the '['
    // of a header on the first line and hide that section.
    if (bytes.starts_with(kByteOrderMark)) {
        file.byteOrderMark_ = true;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    bool endingSeen = false;
    while (!bytes.empty()) {
        size_t end = bytes.find_first_of("\r\n");
        Line line;
        if (end == std::string_view::npos) {
            line.text = std::string(bytes);
            bytes = {};
        } else {
            // CR LF has to be taken as one ending, or every such line would be followed by an
            // empty extra one. Near the end of the input substr simply yields fewer characters.
            size_t endingLength = bytes.substr(end, 2) == "\r\n" ? 2 : 1;
            line.text = std::string(bytes.substr(0, end));
            line.ending = std::string(bytes.substr(end, endingLength));
            bytes.remove_prefix(end + endingLength);
            // The first line end met becomes the one for inserted lines; a file without any keeps
            // the default CR LF.
            if (!endingSeen) file.newLineEnding_ = line.ending;
            endingSeen = true;
        }
        file.lines_.push_back(std::move(line));
    }
    return file;
}

std::string ProfileFile::bytes() const {
    std::string out = byteOrderMark_ ? std::string(kByteOrderMark) : std::string();
    for (const Line& line : lines_) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

std::optional<ProfileFile::Range> ProfileFile::findSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto name = sectionName(lines_[i].text);
        if (!name || !cp1252::equalWithoutCase(*name, section)) continue;
        size_t end = i + 1;
        while (end < lines_.size() && !sectionName(lines_[end].text)) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> ProfileFile::findKey(const Range& range, std::string_view key) const {
    for (size_t i = range.header + 1; i < range.end; ++i) {
        auto name = keyName(lines_[i].text);
        if (name && cp1252::equalWithoutCase(*name, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> ProfileFile::value(std::string_view section, std::string_view key) const {
    auto range = findSection(section);
    if (!range) return std::nullopt;
    auto line = findKey(*range, key);
    if (!line) return std::nullopt;
    return std::string(unquote(trimBlanks(rawValue(lines_[*line].text))));
}

void ProfileFile::setValue(std::string_view section, std::string_view key, std::string_view text) {
    std::optional<std::string> line = lineText(text);
    assert(line && "a value with a line end would become lines of its own");
    std::string value = line.value_or(std::string(text));
    auto range = findSection(section);
    if (!range) {
        // A new section stands apart from what comes before it by one blank line.
        if (!lines_.empty() && !trimBlanks(lines_.back().text).empty()) appendLine("");
        appendLine("[" + std::string(section) + "]");
        appendLine(std::string(key) + "=" + value);
        return;
    }
    // The name is copied into a new string before the assignment, because keyName returns a view
    // into the very text being replaced. Blanks around the old '=' are not kept.
    if (auto line = findKey(*range, key)) {
        // The key keeps the spelling it has in the file.
        lines_[*line].text = std::string(*keyName(lines_[*line].text)) + "=" + value;
        return;
    }
    size_t after = range->header;
    for (size_t i = range->header + 1; i < range->end; ++i)
        if (keyName(lines_[i].text)) after = i;
    insertLine(after, std::string(key) + "=" + value);
}

void ProfileFile::removeKey(std::string_view section, std::string_view key) {
    auto range = findSection(section);
    if (!range) return;
    if (auto line = findKey(*range, key)) lines_.erase(lines_.begin() + long(*line));
}

void ProfileFile::removeSection(std::string_view section) {
    auto range = findSection(section);
    if (!range) return;
    lines_.erase(lines_.begin() + long(range->header), lines_.begin() + long(range->end));
}

void ProfileFile::insertLine(size_t after, std::string text) {
    // Inserting after "a=1" with no line end gives "a=1" plus the file's line end, then the new
    // line without one. Otherwise both texts would run together on one line.
    Line line{std::move(text), newLineEnding_};
    // A last line without a line end gets one, and the new last line goes without.
    if (lines_[after].ending.empty()) {
        lines_[after].ending = newLineEnding_;
        line.ending.clear();
    }
    lines_.insert(lines_.begin() + long(after) + 1, std::move(line));
}

void ProfileFile::appendLine(std::string text) {
    // insertLine needs an existing line to stand after, so the first line of an empty file is
    // added directly.
    if (lines_.empty()) {
        lines_.push_back(Line{std::move(text), newLineEnding_});
        return;
    }
    insertLine(lines_.size() - 1, std::move(text));
}

}  // namespace velquin::kernel
