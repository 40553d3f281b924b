/* The program's resources, gathered into the module definition. */
#pragma once

#include <windows.h>

#define SAVER_ICON_ID 100

extern const STRINGRESOURCE saverStringTable[];
extern const short saverStringCount;
extern const ICONRESOURCE saverIcon;
extern const DIALOGTEMPLATE saverDialogs[];
extern const short saverDialogCount;
