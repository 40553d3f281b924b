/*
 * Turns the platform's latest error code into a message box that says what was not saved and why.
 */
#include "settings/SaveFailure.h"

#include "host/SaverMain.h"
#include "settings/SettingsStore.h"

/* The string of a reason, by the platform's extended error code. */
static UINT ReasonStringId(WORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return 1012;
    case ERROR_WRITE_PROTECT:
        return 1013;
    case ERROR_SHARING_VIOLATION:
        return 1014;
    case ERROR_HANDLE_DISK_FULL:
        return 1015;
    }
    // Every other code ends here, with a text that names no cause.
    return 1016;
}

void ShowSaveFailure(HWND owner, UINT whatId)
{
    char what[80];
    char reason[100];
    // LoadString cuts its texts to 79 and 99 characters, so the result needs at most 79 + 2 + 99 +
    // 1 = 181 bytes.
    char text[200];

    LoadString(appInstance, whatId, what, sizeof what);
    LoadString(appInstance, ReasonStringId(GetExtendedError()), reason, sizeof reason);
    wsprintf(text, "%s\n\n%s", (LPSTR)what, (LPSTR)reason);
    MessageBox(owner, text, saverTitle, MB_OK | MB_ICONSTOP);
}
