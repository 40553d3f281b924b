// The launcher: reads the command line, makes the platform on the display it
// asks for, paints the desktop, runs the program's task and writes what the
// options ask for (screenshot, frames, trace).
#pragma once

#include "windows.h"

namespace velquin {

// Runs a program with the platform's command line and returns the exit
// status: the program's result; 124 when --run-for ended the run; 2 for a
// mistake on the command line or in the input script (nothing ran then);
// 1 when the display failed or what was asked for could not be written.
int launch(int argc, char** argv, PROGRAMENTRY entry, const MODULEDEFINITION& module);

}  // namespace velquin
