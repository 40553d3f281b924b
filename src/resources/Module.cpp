/*
 * Joins the exported procedures, strings, icon and dialogs into one constant record that describes
 * the program to the platform. Tables go in as a pointer with a count, so a new export or dialog
 * needs only its row. The procedures are stored under one common pointer type and must be cast
 * back to their own type before a call.
 */
#include "resources/Module.h"

#include "animation/SaverWindow.h"
#include "host/HelpHook.h"
#include "password/ChangePasswordDialog.h"
#include "password/PasswordPrompt.h"
#include "password/WrongPasswordNotice.h"
#include "resources/Resources.h"
#include "settings/AboutBox.h"
#include "settings/ConfigureDialog.h"

/* Every procedure the platform calls back is exported by name. */
static const EXPORTENTRY saverExports[] = {
    {"SCREENSAVERPROC", (void (*)())SCREENSAVERPROC},
    {"SCREENSAVERCONFIGUREDIALOG", (void (*)())SCREENSAVERCONFIGUREDIALOG},
    {"DLGCHANGEPASSWORD", (void (*)())DLGCHANGEPASSWORD},
    {"DLGGETPASSWORD", (void (*)())DLGGETPASSWORD},
    {"DLGINVALIDPASSWORD", (void (*)())DLGINVALIDPASSWORD},
    {"HELPMESSAGEFILTERHOOKFUNCTION", (void (*)())HELPMESSAGEFILTERHOOKFUNCTION},
    {"ABOUTDLGPROC", (void (*)())ABOUTDLGPROC},
};

/* "SCRNSAVE :" in the description is what the Desktop settings look for. */
static const MODULEDEFINITION saverModule = {
    "VELQUIN-SCRNSAVE",
    "SCRNSAVE :Velquin Zarn 4 Olvet",
    0x030A,
    4000,
    5000,
    saverExports,
    sizeof saverExports / sizeof saverExports[0],
    saverStringTable,
    saverStringCount,
    &saverIcon,
    1,
    saverDialogs,
    saverDialogCount,
};

// The record is static, so the reference stays valid for the whole run.
const MODULEDEFINITION& ProgramModule(void) { return saverModule; }
