/* What the resource compiler and the module definition file made of the
   program: its identity, exports, string table and icon. */
#pragma once

#include <windows.h>

const MODULEDEFINITION& ProgramModule(void);
