// zarn4olv in a web page: the program on the platform's launcher, as
// src/app/main.cpp has it. Once a wait has given the browser its turn, the
// return from main reaches no caller (Asyncify resumed it from the page's
// event loop), so the end of the run is told to the page by an exit of its own.
#include <emscripten.h>

#include "host/SaverMain.h"
#include "resources/Module.h"
#include "runner/Launcher.h"

int main(int argc, char** argv) {
    const int status = velquin::launch(argc, argv, SaverMain, ProgramModule());
    emscripten_force_exit(status);
    return status;
}
