// JSON renderings of the platform's argument types for the call trace.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "windows.h"

namespace velquin::json {

// A value already rendered as JSON.
struct Raw {
    std::string text;
};

// A text in code page 1252, written as a JSON string; null stays null.
struct Text {
    LPCSTR text;
};

// A text whose content is hidden (a password field): one asterisk a character.
struct MaskedText {
    LPCSTR text;
};

// A resource name: a number when made with MAKEINTRESOURCE, else a text.
struct ResourceName {
    LPCSTR name;
};

// A list of points, as [[x,y],...].
struct PointList {
    const POINT* points;
    int count;
};

// A procedure of the program, written by its exported name when it has one.
struct Procedure {
    std::string name;
};

std::string quote(std::string_view cp1252Text);

inline std::string value(const Raw& r) { return r.text; }
inline std::string value(std::nullptr_t) { return "null"; }
inline std::string value(bool b) { return b ? "true" : "false"; }
std::string value(const Text& t);
std::string value(const MaskedText& t);
std::string value(const ResourceName& r);
std::string value(const PointList& p);
std::string value(const Procedure& p);
std::string value(const POINT& p);
std::string value(const RECT& r);
std::string value(const MSG& m);
std::string value(const LOGBRUSH& b);
std::string value(const FARPROC& f);
inline std::string value(const char* text) { return value(Text{text}); }
inline std::string value(const std::string& text) { return quote(text); }

template <typename Kind>
std::string value(const HANDLE16<Kind>& h) {
    return std::to_string(h.value);
}
inline std::string value(const HPEN& h) { return std::to_string(h.value); }
inline std::string value(const HBRUSH& h) { return std::to_string(h.value); }

template <std::integral T>
requires(!std::same_as<T, bool>) std::string value(T n) { return std::to_string(n); }

template <typename T>
std::string value(const std::vector<T>& items) {
    std::string s = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) s += ",";
        s += value(items[i]);
    }
    return s + "]";
}

template <typename... Args>
std::string list(const Args&... args) {
    std::string s = "[";
    bool first = true;
    ((s += (first ? "" : ","), s += value(args), first = false), ...);
    return s + "]";
}

}  // namespace velquin::json
