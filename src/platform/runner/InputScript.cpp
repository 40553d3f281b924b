/*
 * Turns a text script into a list of timed input events, or into one problem with its line number.
 * parseInputScript cuts the text into lines and hands them in order to one ScriptParser, which
 * carries the last time and the pointer's position from line to line. A bad line throws BadLine,
 * which parseInputScript catches; the first one ends the parse, and no events are returned. Key
 * names are looked up by virtualKeyNamed, and a name it does not know is answered with the nearest
 * ones.
 */
#include "InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "base/CodePage1252.h"
#include "base/MessageText.h"
#include "files/RegularFile.h"

namespace velquin::runner {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Far beyond any line a person writes; a longer one is a mistake, not a
// reason to hold gigabytes.
constexpr size_t kMaximumLineBytes = size_t(64) << 10;
// Hours of scripted input at one event a millisecond.
constexpr size_t kMaximumScriptBytes = size_t(64) << 20;

// Both ends are given, so the lengths have to match too: "Esc" does not equal "Escape".
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return cp1252::toUpper(uint8_t(x)) == cp1252::toUpper(uint8_t(y)); });
}

// The words are views into the line, not copies. textAfter relies on that to find where a word
// ended. Runs of blanks count as one separator, and a blank line gives no words.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = line.find_first_not_of(kBlanks);
    while (at != std::string_view::npos) {
        size_t end = line.find_first_of(kBlanks, at);
        words.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end == std::string_view::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return words;
}

// Takes the text only when all of it is a number that fits the type: "10ms", "+5" and an empty
// text give none. A minus sign is read for signed types only, so a time cannot be negative but a
// position can.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct NamedKey {
    std::string_view name;
    WORD key;
};

// The order matters for hints: on a tie nearestKeyNames shows the earlier name first, and F1 to
// F12 come after this table.
constexpr std::array kNamedKeys = {
    NamedKey{"Enter", VK_RETURN}, NamedKey{"Escape", VK_ESCAPE},  NamedKey{"Tab", VK_TAB},
    NamedKey{"Space", VK_SPACE},  NamedKey{"Backspace", VK_BACK}, NamedKey{"Delete", VK_DELETE},
    NamedKey{"Left", VK_LEFT},    NamedKey{"Right", VK_RIGHT},    NamedKey{"Up", VK_UP},
    NamedKey{"Down", VK_DOWN},    NamedKey{"Home", VK_HOME},      NamedKey{"End", VK_END},
    NamedKey{"Shift", VK_SHIFT},  NamedKey{"Ctrl", VK_CONTROL},   NamedKey{"Alt", VK_MENU},
};

// Levenshtein's distance, without regard to case.
size_t editDistance(std::string_view a, std::string_view b) {
    // Two rows of the distance table are enough, since each row depends only on the one above it.
    // previous starts as the cost of building each beginning of b from nothing.
    std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            bool same = cp1252::toUpper(uint8_t(a[i - 1])) == cp1252::toUpper(uint8_t(b[j - 1]));
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
        }
        // The finished row becomes previous, which is why the result is read from there, also when
        // a is empty and the loop never runs.
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// The few names nearest to a misspelt one, for its message: the names that
// begin with it first ("Esc"), then by edit distance, in table order on a
// tie; a name that differs in more than about half its letters is no hint.
// Empty when none is near.
std::string nearestKeyNames(std::string_view name) {
    constexpr size_t kShown = 3;
    std::vector<std::pair<std::pair<int, size_t>, std::string>> ranked;
    auto consider = [&](std::string candidate) {
        // "Esc" begins "Escape" and so ranks before "End", although its distance to "Escape" is 3
        // and to "End" only 2.
        bool begins = !name.empty() && candidate.size() > name.size() &&
                      equalIgnoringCase(candidate.substr(0, name.size()), name);
        size_t distance = editDistance(name, candidate);
        // "Entr" against "Enter" has distance 1 and a limit of 5 / 2 + 1 = 3, so it is near. A
        // single character is left out, since under this limit it would be near to any two-letter
        // name.
        bool near = name.size() > 1 && distance <= std::max(name.size(), candidate.size()) / 2 + 1;
        if (begins || near) ranked.push_back({{begins ? 0 : 1, distance}, std::move(candidate)});
    };
    for (const auto& named : kNamedKeys) consider(std::string(named.name));
    for (int i = 1; i <= 12; ++i) consider("F" + std::to_string(i));
    // Compares the rank and the distance but not the name, and the stable sort keeps the order of
    // consideration on a tie. "F13" is one edit from F1, F3, F10, F11 and F12, so the hint is "F1,
    // F3, F10".
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string shown;
    for (size_t i = 0; i < std::min(kShown, ranked.size()); ++i) shown += (i ? ", " : "") + ranked[i].second;
    return shown;
}

bool isModifier(WORD key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

std::optional<MouseButton> buttonNamed(std::string_view name) {
    if (equalIgnoringCase(name, "left")) return MouseButton::Left;
    if (equalIgnoringCase(name, "right")) return MouseButton::Right;
    if (equalIgnoringCase(name, "middle")) return MouseButton::Middle;
    return std::nullopt;
}

InputEvent keyEvent(InputEvent::Kind kind, WORD key) {
    InputEvent event;
    event.kind = kind;
    event.virtualKey = key;
    return event;
}

// Thrown inside the parser only, to leave a line with its reason.
struct BadLine {
    std::string reason;
};

// Holds what one line leaves for the next. The lines have to come in script order through the same
// parser, and takeEvents moves the list out, so it is called once, after the last line.
class ScriptParser {
public:
    // The pointer starts in the middle of the screen, so a button event before any move happens
    // there: at 320, 240 on a screen of 640 by 480.
    explicit ScriptParser(Size screen) : screen_(screen), pointer_{screen.width / 2, screen.height / 2} {}

    void parseLine(std::string_view line) {
        // The carriage return of a Windows line end is not among kBlanks; left in place it would
        // stick to the last word, and "down left" would name no button.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto words = splitWords(line);
        if (words.empty() || words.front().starts_with('#')) return;
        if (words.size() < 2) throw BadLine{"an event needs a time and what happens"};
        // Equal times are allowed and keep their order in the script; only a step backwards is
        // refused.
        auto time = parseNumber<uint64_t>(words[0]);
        if (!time) throw BadLine{"bad time " + quoteForMessage(words[0]) + " (whole milliseconds from 0)"};
        if (*time < lastTime_)
            throw BadLine{"time " + std::to_string(*time) + " is before the previous event's " +
                          std::to_string(lastTime_)};
        lastTime_ = *time;
        std::string_view verb = words[1];
        std::vector<std::string_view> arguments(words.begin() + 2, words.end());
        if (equalIgnoringCase(verb, "move")) return move(arguments);
        if (equalIgnoringCase(verb, "down")) return button(InputEvent::Kind::ButtonDown, arguments);
        if (equalIgnoringCase(verb, "up")) return button(InputEvent::Kind::ButtonUp, arguments);
        if (equalIgnoringCase(verb, "key")) return key(arguments);
        if (equalIgnoringCase(verb, "keys")) return keys(arguments);
        // Takes the rest of the line instead of the split words, which have lost the number of
        // blanks between them.
        if (equalIgnoringCase(verb, "type")) return type(textAfter(line, verb));
        throw BadLine{"unknown event " + quoteForMessage(verb) + " (move, down, up, key, keys or type)"};
    }

    std::vector<ScheduledInput> takeEvents() { return std::move(events_); }

private:
    static void expectCount(const std::vector<std::string_view>& arguments, size_t count, const char* usage) {
        if (arguments.size() != count) throw BadLine{std::string("expected ") + usage};
    }

    static WORD keyNamed(std::string_view name) {
        auto key = virtualKeyNamed(name);
        if (key) return *key;
        std::string nearest = nearestKeyNames(name);
        throw BadLine{"unknown key name " + quoteForMessage(name) + " (" +
                      (nearest.empty() ? "" : "nearest: " + nearest + "; ") + "--help lists all names)"};
    }

    // What follows the verb and one blank: the text of `type`, blanks included.
    static std::string_view textAfter(std::string_view line, std::string_view verb) {
        // The verb has to be a view into this same line, because its end is found by pointer
        // distance. In "10 type  hi" one blank is skipped and the text is " hi". Nothing after the
        // verb gives an empty text, which type refuses.
        size_t end = size_t(verb.data() + verb.size() - line.data());
        if (end >= line.size()) return {};
        return line.substr(end + 1);
    }

    // Stamps the event with the time of the current line, so all events that one line makes share
    // it.
    void add(const InputEvent& event) { events_.push_back(ScheduledInput{lastTime_, event}); }
    void addKey(WORD key, bool down) { add(keyEvent(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, key)); }

    void move(const std::vector<std::string_view>& arguments) {
        expectCount(arguments, 2, "move X Y");
        auto x = parseNumber<int>(arguments[0]);
        auto y = parseNumber<int>(arguments[1]);
        if (!x || !y)
            throw BadLine{"bad position " +
                          quoteForMessage(std::string(arguments[0]) + " " + std::string(arguments[1])) +
                          " (whole pixels)"};
        // The pointer cannot leave the screen, whatever the script asks.
        pointer_ = {std::clamp(*x, 0, screen_.width - 1), std::clamp(*y, 0, screen_.height - 1)};
        InputEvent event;
        event.kind = InputEvent::Kind::PointerMove;
        event.x = pointer_.x;
        event.y = pointer_.y;
        add(event);
    }

    void button(InputEvent::Kind kind, const std::vector<std::string_view>& arguments) {
        expectCount(arguments, 1,
                    kind == InputEvent::Kind::ButtonDown ? "down left|right|middle" : "up left|right|middle");
        auto which = buttonNamed(arguments[0]);
        if (!which) throw BadLine{"bad button " + quoteForMessage(arguments[0]) + " (left, right or middle)"};
        InputEvent event;
        event.kind = kind;
        event.button = *which;
        // Buttons have no position of their own in the script; they happen where the last move
        // left the pointer, after clamping.
        event.x = pointer_.x;
        event.y = pointer_.y;
        add(event);
    }

    void key(const std::vector<std::string_view>& arguments) {
        if (arguments.empty() || arguments.size() > 2) throw BadLine{"expected key NAME [down|up]"};
        WORD key = keyNamed(arguments[0]);
        // A name alone is a full press. With "down" or "up" only that half is sent, so a key can
        // be held across later lines.
        if (arguments.size() == 1) {
            addKey(key, true);
            addKey(key, false);
        } else if (equalIgnoringCase(arguments[1], "down")) {
            addKey(key, true);
        } else if (equalIgnoringCase(arguments[1], "up")) {
            addKey(key, false);
        } else {
            throw BadLine{"bad key action " + quoteForMessage(arguments[1]) + " (down or up)"};
        }
    }

    void keys(const std::vector<std::string_view>& arguments) {
        expectCount(arguments, 1, "keys COMBO, such as Alt+F4");
        std::vector<WORD> combo;
        std::string_view rest = arguments[0];
        while (true) {
            // Cuts at each plus sign. A combination that ends in one leaves an empty last name,
            // which keyNamed refuses.
            size_t plus = rest.find('+');
            combo.push_back(keyNamed(rest.substr(0, plus)));
            if (plus == std::string_view::npos) break;
            rest = rest.substr(plus + 1);
        }
        for (size_t i = 0; i + 1 < combo.size(); ++i)
            if (!isModifier(combo[i])) throw BadLine{"only Shift, Ctrl and Alt can come before '+'"};
        // Keys go down in the order written, then the last one comes up first and the modifiers
        // follow in reverse: Alt+F4 gives Alt down, F4 down, F4 up, Alt up.
        for (WORD key : combo) addKey(key, true);
        addKey(combo.back(), false);
        for (size_t i = combo.size() - 1; i-- > 0;) addKey(combo[i], false);
    }

    void type(std::string_view utf8) {
        if (utf8.empty()) throw BadLine{"expected type TEXT"};
        if (!isUtf8(utf8)) throw BadLine{"the text is not UTF-8"};
        std::string text = cp1252::fromUtf8(utf8);
        // fromUtf8 writes '?' for what the code page lacks.
        if (std::count(text.begin(), text.end(), '?') != std::count(utf8.begin(), utf8.end(), '?'))
            throw BadLine{"the text has characters that code page 1252 lacks"};
        // By now each byte of text is one character of code page 1252, whatever its length in
        // UTF-8 was.
        for (char c : text) typeCharacter(uint8_t(c));
    }

    // Letters, digits and the blank have keys of their own; anything else
    // arrives as the character itself.
    void typeCharacter(uint8_t c) {
        bool capital = c >= 'A' && c <= 'Z';
        bool ownKey = capital || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
        if (!ownKey) {
            InputEvent event;
            event.kind = InputEvent::Kind::Character;
            event.character = c;
            add(event);
            return;
        }
        // The virtual keys of letters and digits equal their uppercase ASCII codes, so "a" and "A"
        // press the same key. Only "A" is wrapped in Shift down and Shift up.
        WORD key = c == ' ' ? WORD(VK_SPACE) : WORD(cp1252::toUpper(c));
        if (capital) addKey(VK_SHIFT, true);
        addKey(key, true);
        addKey(key, false);
        if (capital) addKey(VK_SHIFT, false);
    }

    Size screen_;
    Point pointer_;
    uint64_t lastTime_ = 0;
    std::vector<ScheduledInput> events_;
};

}  // namespace

std::optional<WORD> virtualKeyNamed(std::string_view name) {
    // One character can only be a letter or a digit, so "F" is the letter key and does not reach
    // the function keys below.
    if (name.size() == 1) {
        uint8_t c = cp1252::toUpper(uint8_t(name[0]));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return WORD(c);
        return std::nullopt;
    }
    for (const auto& named : kNamedKeys)
        if (equalIgnoringCase(name, named.name)) return named.key;
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        auto number = parseNumber<int>(name.substr(1));
        // F1 to F12 have consecutive codes, so "F12" gives VK_F1 + 11. A leading zero, as in
        // "F01", is refused.
        if (number && *number >= 1 && *number <= 12 && name[1] != '0') return WORD(VK_F1 + *number - 1);
    }
    return std::nullopt;
}

InputScriptResult parseInputScript(std::string_view text, Size screen) {
    InputScriptResult result;
    ScriptParser parser(screen);
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int lineNumber = 0;
    size_t at = 0;
    // The bound includes text.size(), so a last line without a line break is parsed too, and an
    // empty text counts as one blank line. Each turn moves at past the line break, which ends the
    // loop.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        try {
            // Checked before parseLine, so an overlong line is never split into words.
            if (end - at > kMaximumLineBytes)
                throw BadLine{"the line is longer than " + files::describeSize(kMaximumLineBytes)};
            parser.parseLine(text.substr(at, end - at));
        } catch (const BadLine& bad) {
            result.problem = ScriptProblem{lineNumber, bad.reason};
            return result;
        }
        at = end + 1;
    }
    result.events = parser.takeEvents();
    return result;
}

InputScriptResult readInputScript(const std::filesystem::path& file, Size screen) {
    files::RegularFileRead read = files::readRegularFile(file, kMaximumScriptBytes);
    if (!read.read()) {
        InputScriptResult result;
        result.problem = ScriptProblem{0, "cannot read the input script: " + read.reason};
        return result;
    }
    return parseInputScript(read.bytes, screen);
}

std::string describeProblem(const std::filesystem::path& file, const ScriptProblem& problem) {
    std::string where = file.string();
    // Gives "input.txt:3: reason" for a bad line and "input.txt: reason" for the file as a whole.
    if (problem.line > 0) where += ":" + std::to_string(problem.line);
    return where + ": " + problem.reason;
}

}  // namespace velquin::runner
