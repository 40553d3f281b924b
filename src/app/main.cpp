// zarn4olv: the saver on the platform's launcher.
#include "host/SaverMain.h"
#include "resources/Module.h"
#include "runner/Launcher.h"

int main(int argc, char** argv) { return velquin::launch(argc, argv, SaverMain, ProgramModule()); }
