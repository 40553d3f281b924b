// The help engine behind WinHelp. Our stand-in shows no help files: it
// takes a request for a file that exists (named without a directory, in the
// settings folder, where the platform kept its own files) and refuses one
// for an empty or missing file.
#pragma once

#include "windows.h"

namespace velquin {
class Platform;
}

namespace velquin::user {

class HelpEngine {
public:
    explicit HelpEngine(Platform& platform) : platform_(platform) {}
    bool request(LPCSTR helpFile, UINT command);

private:
    Platform& platform_;
};

}  // namespace velquin::user
