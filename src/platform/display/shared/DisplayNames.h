// The display a real screen shows on, as one name that every way of reaching
// it shares, so that copies of the program on the same display count as one
// saver and copies on others do not.
#pragma once

#include <string>
#include <string_view>

namespace velquin::shared {

// The environment's value of `name`, or null where it is unset or empty.
const char* nonEmptyVariable(const char* name);

// "x11-" and the X display as host:number: the local server as ":N",
// whether DISPLAY says ":N", ":N.0", "unix:N", "localhost:N" or
// "tcp/localhost:N"; the screen number dropped, since one server's screens
// share its keyboard and pointer.
std::string x11DisplayName(std::string_view display);

// "wayland-" and the compositor's socket, as libwayland finds it:
// WAYLAND_DISPLAY (wayland-0 unless set), a path of its own or a name in XDG_RUNTIME_DIR.
std::string waylandDisplayName();

}  // namespace velquin::shared
