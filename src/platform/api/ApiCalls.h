// What every file of the program's interface reaches through: the one
// platform instance, its window system and its trace, and the way a call
// that returns its result unchanged is recorded.
#pragma once

#include <string_view>

#include "core/Platform.h"
#include "user/User.h"

namespace velquin::api {

inline Platform& platform() { return Platform::current(); }
inline user::User& windowSystem() { return Platform::current().user(); }
inline Tracer& trace() { return Platform::current().trace(); }

// Records a call that returns its result unchanged, and returns it.
template <typename Result, typename... Args>
Result traced(std::string_view name, Result result, const Args&... args) {
    trace().call(name, result, args...);
    return result;
}

}  // namespace velquin::api
