// zarn4olv: the saver on the platform's launcher.
#include "runner/Launcher.h"

// Stands in for the saver until the platform it calls links whole: the
// saver's identity, and an entry that ends at once.
namespace {

WORD PASCAL StandInMain(HINSTANCE, HINSTANCE, LPSTR, short) { return 0; }

const MODULEDEFINITION standInModule = {"VELQUIN-SCRNSAVE", "SCRNSAVE :Velquin Zarn 4 Olvet", 0x030A, 4000, 5000,
                                        nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

}  // namespace

int main(int argc, char** argv) { return velquin::launch(argc, argv, StandInMain, standInModule); }
