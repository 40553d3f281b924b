#include "saver/IntroTestSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "gdi/Gdi.h"
#include "gdi/Surface.h"

#include "animation/Intro.h"
#include "host/ProgramData.h"
#include "settings/SettingsStore.h"

namespace velquin::testing {

namespace {

// The end of the JSON value that starts at begin.
size_t valueEnd(std::string_view text, size_t begin) {
    int depth = 0;
    bool inString = false;
    for (size_t i = begin; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') ++depth;
        else if (c == ']' || c == '}') {
            if (depth == 0) return i;
            --depth;
        } else if (c == ',' && depth == 0) {
            return i;
        }
    }
    return text.size();
}

// The fields of one flat JSON object, each value as JSON text.
std::map<std::string, std::string> objectFields(std::string_view line) {
    std::map<std::string, std::string> fields;
    size_t i = line.find('{');
    if (i == std::string_view::npos) return fields;
    ++i;
    while (i < line.size() && line[i] == '"') {
        size_t keyEnd = line.find('"', i + 1);
        std::string key(line.substr(i + 1, keyEnd - i - 1));
        size_t begin = keyEnd + 2;  // past the closing quote and the colon
        size_t end = valueEnd(line, begin);
        fields[key] = std::string(line.substr(begin, end - begin));
        i = end + 1;
    }
    return fields;
}

std::string unquote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"') return text.substr(1, text.size() - 2);
    return text;
}

LRESULT CALLBACK LeaveTheImageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The saver's window leaves its first erase undone; this one leaves all.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

std::string TracedCall::text() const {
    std::string s = name + "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + args[i];
    return s + ")";
}

std::vector<std::string> splitJsonList(std::string_view list) {
    std::vector<std::string> items;
    if (list.size() < 2 || list.front() != '[') return items;
    std::string_view inside = list.substr(1, list.size() - 2);
    size_t i = 0;
    while (i < inside.size()) {
        size_t end = valueEnd(inside, i);
        items.emplace_back(inside.substr(i, end - i));
        i = end + 1;
    }
    return items;
}

TracedCall parseTraceLine(std::string_view line) {
    auto fields = objectFields(line);
    TracedCall call;
    if (fields.count("enter")) {
        call.kind = TracedCall::Kind::Enter;
        call.name = unquote(fields["enter"]);
    } else if (fields.count("leave")) {
        call.kind = TracedCall::Kind::Leave;
        call.name = unquote(fields["leave"]);
    } else {
        call.name = unquote(fields["call"]);
    }
    call.args = splitJsonList(fields["args"]);
    call.result = fields["result"];
    call.out = fields["out"];
    return call;
}

std::vector<TracedCall> parseTrace(const std::vector<std::string>& lines) {
    std::vector<TracedCall> calls;
    for (const auto& line : lines) calls.push_back(parseTraceLine(line));
    return calls;
}

bool isDrawing(const TracedCall& call) {
    return call.kind == TracedCall::Kind::Call &&
           (call.name == "Rectangle" || call.name == "BitBlt" || call.name == "StretchBlt");
}

int countDrawing(const std::vector<TracedCall>& calls) {
    return int(std::count_if(calls.begin(), calls.end(), isDrawing));
}

std::vector<TracedCall> onlyNamed(const std::vector<TracedCall>& calls, std::string_view name) {
    std::vector<TracedCall> named;
    for (const auto& call : calls)
        if (call.kind == TracedCall::Kind::Call && call.name == name) named.push_back(call);
    return named;
}

std::vector<std::string> objectSequence(const std::vector<TracedCall>& calls) {
    std::vector<std::string> words;
    std::map<std::string, std::string> made;      // handle -> role
    std::map<std::string, std::string> replaced;  // handle -> role whose select replaced it
    for (const auto& call : calls) {
        if (call.kind != TracedCall::Kind::Call) continue;
        if (isDrawing(call)) {
            if (words.empty() || words.back() != "draw") words.push_back("draw");
        } else if (call.name == "CreatePen" && call.text() == "CreatePen(0,1,0)") {
            made[call.result] = "pen";
            words.push_back("new pen");
        } else if (call.name == "CreateSolidBrush" && call.text() == "CreateSolidBrush(0)") {
            made[call.result] = "brush";
            words.push_back("new brush");
        } else if (call.name == "CreateBrushIndirect" && call.text() == "CreateBrushIndirect([1,0,4])") {
            made[call.result] = "hollow";
            words.push_back("new hollow");
        } else if (call.name == "SelectObject" && made.count(call.args.at(1))) {
            replaced[call.result] = made[call.args.at(1)];
            words.push_back("select " + made[call.args.at(1)]);
        } else if (call.name == "SelectObject" && replaced.count(call.args.at(1))) {
            words.push_back("restore " + replaced[call.args.at(1)]);
        } else if (call.name == "DeleteObject" && made.count(call.args.at(0)) && call.result == "1") {
            words.push_back("delete " + made[call.args.at(0)]);
        } else if (call.name.starts_with("Create") || call.name == "SelectObject" || call.name == "DeleteObject") {
            words.push_back(call.text() + "=" + call.result);
        }
    }
    return words;
}

uint32_t desktopPixel(int x, int y) {
    return 0x400000u | (uint32_t(x & 0xFF) << 8) | uint32_t(y & 0xFF) | (uint32_t((x >> 8) & 0x3F) << 16);
}

IntroScreen::IntroScreen(Size screen, std::optional<std::string> introType) : test_(screen), size_(screen) {
    if (introType) {
        std::ofstream file(test_.settingsFile(), std::ios::binary);
        file << "[Screen Saver.Velquin]\r\nintroType=" << *introType << "\r\n";
    }
    ResetProgramData();
    // What LoadSaverStrings puts there during the saver window's creation.
    std::strcpy(SaverStrings.iniFileName, "control.ini");

    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = LeaveTheImageProc;
    windowClass.lpszClassName = "IntroTestWindow";
    RegisterClass(&windowClass);
    window_ = CreateWindowEx(WS_EX_TOPMOST, "IntroTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0,
                             short(screen.width), short(screen.height), HWND(), HMENU(), HINSTANCE(), nullptr);

    auto& surface = platform().screen();
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) surface.at(x, y) = desktopPixel(x, y);
    platform().trace().keepInMemory(true);
    platform().trace().clearLines();
}

IntroScreen::~IntroScreen() {
    platform().trace().keepInMemory(false);
    if (IsWindow(window_)) DestroyWindow(window_);
}

WORD IntroScreen::tick() {
    platform().trace().clearLines();
    WORD result = IntroTick(window_);
    calls_ = parseTrace(platform().trace().lines());
    platform().trace().clearLines();
    return result;
}

std::string IntroScreen::dc() const {
    for (const auto& call : calls_)
        if (call.name == "GetDC") return call.result;
    return "no GetDC";
}

short IntroScreen::cursorCount() {
    platform().trace().keepInMemory(false);
    ShowCursor(TRUE);
    short count = ShowCursor(FALSE);
    platform().trace().keepInMemory(true);
    return count;
}

int IntroScreen::livePensAndBrushes() { return platform().gdi().livePens() + platform().gdi().liveBrushes(); }

uint32_t IntroScreen::pixel(int x, int y) { return platform().screen().at(x, y); }

std::vector<uint32_t> IntroScreen::snapshot() {
    auto& surface = platform().screen();
    return std::vector<uint32_t>(surface.data(), surface.data() + size_t(surface.width()) * surface.height());
}

::testing::AssertionResult IntroScreen::screenIs(const std::function<uint32_t(int, int)>& expected) {
    auto& surface = platform().screen();
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.at(x, y) != expected(x, y)) {
                std::ostringstream message;
                message << "first wrong pixel at (" << x << ", " << y << "): holds 0x" << std::hex
                        << surface.at(x, y) << ", expected 0x" << expected(x, y);
                return ::testing::AssertionFailure() << message.str();
            }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IntroScreen::screenIsBlack() {
    return screenIs([](int, int) { return 0u; });
}

std::string IntroScreen::settingsText() const {
    std::ifstream file(test_.settingsFile(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int drawingTicksOfKind(int kind, int width, int height) {
    int smaller = std::min(width, height);
    switch (kind) {
        case 0: return (smaller + 1) / 2;
        case 1: return 32;
        case 2: return 128;
        case 3:
        case 4: return (height + 3) / 4;
        case 5:
        case 6: return (width + 7) / 8;
        case 7:
        case 8:
        case 9:
        case 10: return 127;
        case 11: return (smaller + 63) / 64 - 1;
        case 12: return 384;
        default: return 0;
    }
}

}  // namespace velquin::testing
