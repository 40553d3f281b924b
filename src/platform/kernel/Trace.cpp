/*
 * Builds the trace's JSON lines and sends each to the file, to memory or to both. The templates in
 * the header turn arguments and results into JSON through the json::value overloads here;
 * writeCall, writeEnter and writeLeave add the clock's time and the name, and emit delivers the
 * line. The ranges in secrets_ decide which texts appear only as asterisks.
 */
#include "Trace.h"

#include <cstdio>

#include "base/CodePage1252.h"

namespace velquin {

void Tracer::markSecret(const char* buffer, size_t size) {
    if (!buffer || size == 0 || holdsSecret(buffer)) return;
    secrets_.push_back({buffer, buffer + size});
}

// Drops each range that shares at least one byte with the buffer. Ends are exclusive, so a range
// that merely touches it stays.
void Tracer::forgetSecret(const char* buffer, size_t size) {
    std::erase_if(secrets_, [&](const Range& r) { return r.begin < buffer + size && buffer < r.end; });
}

// The address decides, not the content: a pointer into the middle of a marked buffer counts too.
bool Tracer::holdsSecret(const char* text) const {
    for (const Range& r : secrets_)
        if (text >= r.begin && text < r.end) return true;
    return false;
}

std::string Tracer::text(const char* text) const {
    return holdsSecret(text) ? json::value(json::MaskedText{text}) : json::value(json::Text{text});
}

namespace json {

std::string quote(std::string_view cp1252Text) {
    std::string utf8 = cp1252::toUtf8(cp1252Text);
    std::string s = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
            case '"': s += "\\\""; break;
            case '\\': s += "\\\\"; break;
            case '\n': s += "\\n"; break;
            case '\r': s += "\\r"; break;
            case '\t': s += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    s += buffer;
                } else {
                    s += char(c);
                }
        }
    }
    return s + "\"";
}

std::string value(const Text& t) { return t.text ? quote(t.text) : "null"; }

std::string value(const MaskedText& t) {
    if (!t.text) return "null";
    // The length stays visible: "abc" becomes "***".
    return quote(std::string(std::string_view(t.text).size(), '*'));
}

std::string value(const ResourceName& r) {
    if (!r.name) return "null";
    // A small integer can stand in place of the name's pointer, so this test must come before
    // quote, which would read memory at that address.
    if (IS_INTRESOURCE(r.name)) return std::to_string(reinterpret_cast<uintptr_t>(r.name));
    return quote(r.name);
}

std::string value(const PointList& p) {
    if (!p.points) return "null";
    std::string s = "[";
    for (int i = 0; i < p.count; ++i) {
        if (i) s += ",";
        s += value(p.points[i]);
    }
    return s + "]";
}

std::string value(const Procedure& p) { return quote(p.name); }
std::string value(const POINT& p) { return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]"; }
std::string value(const RECT& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
}
std::string value(const MSG& m) { return list(m.hwnd, m.message, m.wParam, m.lParam, m.time, m.pt); }
std::string value(const LOGBRUSH& b) { return list(b.lbStyle, b.lbColor, b.lbHatch); }
std::string value(const FARPROC& f) { return std::to_string(f.address); }

}  // namespace json

Tracer::Tracer(std::function<uint64_t()> clock) : clock_(std::move(clock)) {}

bool Tracer::openFile(const std::string& path, std::string& error) {
    if (output_.open(path)) return true;
    error = "--trace: " + output_.error();
    return false;
}

bool Tracer::finish() {
    // Read before close, so that a failed write, which emit has reported already, does not get a
    // second line on standard error.
    bool failedBefore = output_.failed();
    if (output_.close()) return true;
    if (!failedBefore) reportFailure();
    return false;
}

void Tracer::reportFailure() const {
    std::fprintf(stderr, "zarn4olv: --trace: %s; the trace ends here\n", output_.error().c_str());
}

void Tracer::writeCall(std::string_view name, const std::string& args, const std::string& result,
                       const std::string& out) {
    // Arguments, result and out are finished JSON and go in as they are; only the name is quoted
    // here.
    std::string line = "{\"t\":" + std::to_string(clock_()) + ",\"call\":" + json::quote(name) + ",\"args\":" + args +
                       ",\"result\":" + result;
    if (!out.empty()) line += ",\"out\":" + out;
    emit(line + "}");
}

void Tracer::writeEnter(std::string_view procedure, const std::string& args) {
    emit("{\"t\":" + std::to_string(clock_()) + ",\"enter\":" + json::quote(procedure) + ",\"args\":" + args + "}");
}

void Tracer::writeLeave(std::string_view procedure, const std::string& result) {
    emit("{\"t\":" + std::to_string(clock_()) + ",\"leave\":" + json::quote(procedure) + ",\"result\":" + result + "}");
}

void Tracer::emit(std::string line) {
    // After a failed write writingFile turns false, so the failure is reported once, while lines
    // kept in memory go on. The newline belongs to the file only and is taken off again before the
    // line is kept.
    if (writingFile()) {
        line += '\n';
        if (!output_.write(line)) reportFailure();
        line.pop_back();
    }
    if (keepLines_) lines_.push_back(std::move(line));
}

}  // namespace velquin
