// What every file of the program's interface reaches through: the window
// system of the one platform instance (which registers it, and through which
// the layers below it are reached), its trace, and the way a call that
// returns its result unchanged is recorded.
#pragma once

#include <string_view>

#include "kernel/Trace.h"
#include "user/User.h"

namespace velquin::api {

inline user::User& windowSystem() { return user::User::current(); }
inline Tracer& trace() { return windowSystem().trace(); }

// Records a call that returns its result unchanged, and returns it.
template <typename Result, typename... Args>
Result traced(std::string_view name, Result result, const Args&... args) {
    trace().call(name, result, args...);
    return result;
}

}  // namespace velquin::api
