/*
 * Reduces the different spellings of an X11 or Wayland display to one string that can be compared,
 * prefixed by its kind.
 */
#include "DisplayNames.h"

#include <cstdlib>

namespace velquin::shared {

const char* nonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

namespace {

std::string canonicalX11Display(std::string_view name) {
    // [protocol/][host]:number[.screen]
    if (size_t slash = name.find('/'); slash != std::string_view::npos && name.front() != '/')
        name.remove_prefix(slash + 1);
    // The last colon splits the name, so a host that itself contains colons stays whole.
    size_t colon = name.rfind(':');
    if (colon == std::string_view::npos) return std::string(name);
    std::string_view host = name.substr(0, colon);
    std::string_view number = name.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    // Without a plain decimal number, as in "host:" or "host:x", the name is kept, screen part
    // included.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return std::string(name);
    if (host == "unix" || host == "localhost") host = {};
    return std::string(host) + ":" + std::string(number);
}

}  // namespace

std::string x11DisplayName(std::string_view display) { return "x11-" + canonicalX11Display(display); }

std::string waylandDisplayName() {
    const char* name = nonEmptyVariable("WAYLAND_DISPLAY");
    std::string socket = name ? name : "wayland-0";
    // front() needs a non-empty string: an empty variable has already become wayland-0 here.
    if (socket.front() == '/') return "wayland-" + socket;
    const char* runtime = nonEmptyVariable("XDG_RUNTIME_DIR");
    return "wayland-" + std::string(runtime ? runtime : "") + "/" + socket;
}

}  // namespace velquin::shared
