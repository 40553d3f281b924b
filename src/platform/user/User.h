// USER: windows and their messages, the queue, timers, input, the pointer,
// hooks, and (in their own files) dialogs and their controls.
#pragma once

#include "windows.h"

namespace velquin {
class Platform;
}

namespace velquin::user {

class User {
public:
    explicit User(Platform& platform);
    ~User();

private:
    Platform& platform_;
};

}  // namespace velquin::user
