// KERNEL's operations as the program calls them (and the text and resource
// operations that USER exported but that belong with the module): each
// forwards to the kernel and records the call in the trace.
#include <cstdarg>
#include <cstring>
#include <optional>
#include <string_view>

#include "api/ApiCalls.h"
#include "base/CodePage1252.h"
#include "base/Faults.h"
#include "kernel/Kernel.h"
#include "kernel/TextFormatter.h"
#include "windows.h"

namespace json = velquin::json;
using velquin::api::trace;

namespace {

// The kernel is reached through the window system, so these functions and those of the window API
// work on the same kernel state.
velquin::kernel::Kernel& kernel() { return velquin::api::windowSystem().kernel(); }

// Keeps a null pointer apart from an empty text: null becomes nullopt, while "" becomes a view of
// length 0. A string_view must not be built from null, so the test comes first.
std::optional<std::string_view> optionalText(LPCSTR text) {
    if (!text) return std::nullopt;
    return std::string_view(text);
}

// Writes the arguments that formatText read as a JSON array. The list starts as "[" with size 1,
// so a size above 1 means an element is already there and a comma is due: 5 and abc give
// [5,"abc"]. An argument that is neither number nor text becomes null, which keeps the later ones
// in their positions.
json::Raw argumentsOf(const velquin::kernel::FormattedText& formatted) {
    std::string list = "[";
    for (const auto& argument : formatted.arguments) {
        if (list.size() > 1) list += ",";
        if (const auto* number = std::get_if<int64_t>(&argument))
            list += std::to_string(*number);
        else if (const auto* text = std::get_if<std::string>(&argument))
            list += json::quote(*text);
        else
            list += "null";
    }
    return json::Raw{list + "]"};
}

// The platform's own key for the password of every screen saver: its value
// is the stored form, which the trace shows as the typed text, as asterisks.
bool isPasswordKey(LPCSTR section, LPCSTR key) {
    // The null tests must stay in front, because the comparison builds string views from both
    // pointers. Case does not matter: "screensaver" with "PASSWORD" matches too.
    return section && key && velquin::cp1252::equalWithoutCase(section, "ScreenSaver") &&
           velquin::cp1252::equalWithoutCase(key, "Password");
}

}  // namespace

// --- Settings files ------------------------------------------------------------------------------

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, short defaultValue, LPCSTR fileName) {
    // The default stands when one of the three names is null; otherwise readInt receives it and
    // decides.
    UINT result = UINT(defaultValue);
    if (section && key && fileName) result = kernel().profiles().readInt(section, key, defaultValue, fileName);
    trace().call("GetPrivateProfileInt", result, json::Text{section}, json::Text{key}, defaultValue,
                 json::Text{fileName});
    return result;
}

short GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, short size,
                              LPCSTR fileName) {
    // This string owns the characters that the view below may point at, so it has to live until
    // copyToBuffer has run.
    std::optional<std::string> value;
    if (section && key && fileName) value = kernel().profiles().readString(section, key, fileName);
    // A value that was found wins even if it is empty; only a missing one falls back to the
    // default, and a null default counts as empty text.
    std::string_view text = value ? std::string_view(*value) : std::string_view(defaultText ? defaultText : "");
    auto result = short(velquin::kernel::copyToBuffer(text, buffer, size));
    // The buffer stays masked wherever the program passes it next (lstrcmpi).
    if (isPasswordKey(section, key) && buffer && size > 0) trace().markSecret(buffer, size_t(size));
    // The buffer has to be marked as secret before this call, since trace().text decides by that
    // mark how to show it. With a size of 0 or less nothing can be expected in the buffer, so null
    // is passed and it is not read. The nullptr among the arguments holds the place of the output
    // buffer.
    trace().callWithOut("GetPrivateProfileString", result, json::Raw{trace().text(size > 0 ? buffer : nullptr)},
                        json::Text{section}, json::Text{key}, json::Text{defaultText}, nullptr, size,
                        json::Text{fileName});
    return result;
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    BOOL result = FALSE;
    // Section and file are required, but key and value may be null and reach the profile code as
    // nullopt, distinct from empty text.
    if (section && fileName)
        result = kernel().profiles().write(section, optionalText(key), optionalText(value), fileName) ? TRUE : FALSE;
    // The key decides here, because the caller's value may lie in memory that was not marked as
    // secret. Values under other keys still go through trace().text, so a marked buffer stays
    // masked wherever it is written.
    json::Raw shown{isPasswordKey(section, key) ? json::value(json::MaskedText{value}) : trace().text(value)};
    trace().call("WritePrivateProfileString", result, json::Text{section}, json::Text{key}, shown,
                 json::Text{fileName});
    return result;
}

using velquin::files::WriteFailure;
// GetExtendedError casts the enumerator straight to a platform error code without a mapping table.
// These checks stop the build if a listed value on either side changes.
static_assert(WORD(WriteFailure::AccessDenied) == ERROR_ACCESS_DENIED &&
              WORD(WriteFailure::InvalidData) == ERROR_INVALID_DATA &&
              WORD(WriteFailure::WriteProtected) == ERROR_WRITE_PROTECT &&
              WORD(WriteFailure::WriteFault) == ERROR_WRITE_FAULT &&
              WORD(WriteFailure::SharingViolation) == ERROR_SHARING_VIOLATION &&
              WORD(WriteFailure::DiskFull) == ERROR_HANDLE_DISK_FULL);

WORD GetExtendedError(void) {
    auto result = WORD(kernel().profiles().lastWriteFailure());
    trace().call("GetExtendedError", result);
    return result;
}

// --- Procedure instances and exports --------------------------------------------------------------

namespace {

// Shared by both MakeProcInstance overloads, whose procedure types differ. shouldFail is asked
// before the null test, so a call with a null procedure still counts towards the number of a
// planned fault.
template <typename Procedure>
FARPROC makeProcInstance(Procedure procedure, HINSTANCE instance) {
    velquin::user::User& windowSystem = velquin::api::windowSystem();
    FARPROC result;
    if (!windowSystem.faults().shouldFail("MakeProcInstance") && procedure)
        result = kernel().procedureInstances().make(procedure, instance);
    // The cast only gives both procedure types one common type for the lookup by address; nothing
    // is called through it.
    auto name = kernel().procedureName(reinterpret_cast<void (*)()>(procedure));
    trace().call("MakeProcInstance", result, json::Procedure{name}, instance);
    return result;
}

}  // namespace

FARPROC MakeProcInstance(DLGPROC procedure, HINSTANCE instance) { return makeProcInstance(procedure, instance); }
FARPROC MakeProcInstance(HOOKPROC procedure, HINSTANCE instance) { return makeProcInstance(procedure, instance); }

void FreeProcInstance(FARPROC procedure) {
    kernel().procedureInstances().free(procedure);
    trace().callVoid("FreeProcInstance", procedure);
}

// On this platform a name can be an ordinal carried in the pointer itself, so it is recorded as a
// ResourceName and not as plain text.
FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    FARPROC result = kernel().procAddress(module, name);
    trace().call("GetProcAddress", result, module, json::ResourceName{name});
    return result;
}

// A call through a procedure address is no call into the platform of its
// own: the procedure, when it is the pen extension's, records itself.
LRESULT FARPROC::operator()(WORD first, WORD second) const { return kernel().callProcedure(*this, first, second); }

// --- Resources ----------------------------------------------------------------------------------------

short LoadString(HINSTANCE instance, UINT id, LPSTR buffer, short size) {
    auto result = short(kernel().loadString(instance, id, buffer, size));
    // The buffer is read for the trace only if it exists and has room; otherwise the record shows
    // null.
    trace().callWithOut("LoadString", result, json::Text{buffer && size > 0 ? buffer : nullptr}, instance, id, nullptr,
                        size);
    return result;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    HICON result = kernel().loadIcon(instance, name);
    trace().call("LoadIcon", result, instance, json::ResourceName{name});
    return result;
}

// --- Text ---------------------------------------------------------------------------------------------

LPSTR AnsiUpper(LPSTR text) {
    // With a zero high word the "pointer" is one character, upper-cased and handed back.
    if (text && IS_INTRESOURCE(text)) {
        // Only the low byte is used and the value is not dereferenced: 0xE9 comes back as a
        // "pointer" of value 0xC9.
        auto character = uint8_t(reinterpret_cast<uintptr_t>(text));
        auto upper = velquin::cp1252::toUpper(character);
        trace().call("AnsiUpper", upper, character);
        return reinterpret_cast<LPSTR>(uintptr_t(upper));
    }
    // The loop below overwrites the text in place, so the trace needs this copy to show what was
    // passed in.
    std::string before = text ? text : "";
    // The cast to uint8_t keeps bytes above 0x7F from turning negative. Each byte maps to one
    // byte, so the text keeps its length and the caller's buffer is large enough.
    if (text)
        for (char* p = text; *p; ++p) *p = char(velquin::cp1252::toUpper(uint8_t(*p)));
    // The text before and after: asterisks alike when it was typed into a password field.
    json::Raw after{trace().text(text)};
    // For a secret text the masked form made for the result is used again, so the plain copy in
    // before does not reach the trace.
    json::Raw was{trace().holdsSecret(text) ? after.text : json::value(json::Text{text ? before.c_str() : nullptr})};
    trace().call("AnsiUpper", after, was);
    return text;
}

short lstrcmpi(LPCSTR first, LPCSTR second) {
    // Null compares as empty text.
    int difference = velquin::cp1252::compareWithoutCase(first ? first : "", second ? second : "");
    // The byte difference is reduced to its sign: "abc" against "ABD" gives -1, and "b" against
    // "A" gives 1.
    short result = short(difference < 0 ? -1 : difference > 0 ? 1 : 0);
    trace().call("lstrcmpi", result, json::Raw{trace().text(first)}, json::Raw{trace().text(second)});
    return result;
}

short lstrlen(LPCSTR text) {
    auto result = short(text ? std::strlen(text) : 0);
    trace().call("lstrlen", result, json::Raw{trace().text(text)});
    return result;
}

short wsprintf(LPSTR buffer, LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The variable arguments can be walked only once here, so formatText returns the values it
    // read along with the text, and the trace takes them from there.
    auto formatted = velquin::kernel::formatText(format, arguments);
    va_end(arguments);
    short result = 0;
    if (buffer) {
        // string::copy adds no terminator, so it is written separately. A text of 5 characters
        // fills 6 bytes, and the caller's buffer must have room for them. With a null buffer the
        // result stays 0, though the arguments are still recorded.
        formatted.text.copy(buffer, formatted.text.size());
        buffer[formatted.text.size()] = '\0';
        result = short(formatted.text.size());
    }
    trace().call("wsprintf", result, json::Text{buffer}, json::Text{format}, argumentsOf(formatted));
    return result;
}

// --- The calendar clock ---------------------------------------------------------------------------

LONG CalendarTime(void) {
    LONG result = kernel().calendarTime();
    trace().call("CalendarTime", result);
    return result;
}
