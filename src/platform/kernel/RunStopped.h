// Thrown to end a run from deep inside the program's loop (the headless run
// time is over, the display is gone, a signal came); the launcher catches it.
#pragma once

namespace velquin {

struct RunStopped {
    int exitStatus;
};

}  // namespace velquin
