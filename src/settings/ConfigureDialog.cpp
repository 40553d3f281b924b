#include "settings/ConfigureDialog.h"

#include "host/SaverMain.h"
#include "password/ChangePasswordDialog.h"
#include "settings/AboutBox.h"
#include "settings/SaveFailure.h"
#include "settings/SettingsStore.h"

HWND passwordButton;
HWND configOkButton;

static BOOL ConfigureInit(HWND dialog)
{
    LoadSaverStrings();
    LoadSaverSettings();
    SetDlgItemInt(dialog, 101, SaverSettings.Speed, FALSE);
    SetDlgItemInt(dialog, 102, SaverSettings.xPosition, TRUE);
    SetDlgItemInt(dialog, 103, SaverSettings.yPosition, TRUE);
    SetDlgItemInt(dialog, 104, SaverSettings.xVelocity, TRUE);
    SetDlgItemInt(dialog, 105, SaverSettings.yVelocity, TRUE);
    SetDlgItemInt(dialog, 112, SaverSettings.usedLines, TRUE);
    SendDlgItemMessage(dialog, 108, BM_SETCHECK, SaverSettings.PWProtected, 0);
    /* The set-password button can be used only while protection is on. */
    passwordButton = GetDlgItem(dialog, 109);
    EnableWindow(passwordButton, SaverSettings.PWProtected);
    configOkButton = GetDlgItem(dialog, IDOK);
    /* The platform puts the focus on the first tab stop, the interval. */
    return TRUE;
}

/* Signed 16-bit comparisons, in this order. */
static void LimitSettings(void)
{
    if (SaverSettings.xVelocity <= 0) SaverSettings.xVelocity = 1;
    if (SaverSettings.yVelocity <= 0) SaverSettings.yVelocity = 1;
    if (SaverSettings.xVelocity > 25) SaverSettings.xVelocity = 25;
    if (SaverSettings.yVelocity > 25) SaverSettings.yVelocity = 25;
    if (SaverSettings.usedLines > 32) SaverSettings.usedLines = 32;
    if (SaverSettings.usedLines < 1) SaverSettings.usedLines = 1;
}

/* The seven writes in their order. The first that fails ends them: the
   ones after it would fail alike, or wait as long again for a held lock. */
static BOOL SaveSettings(void)
{
    LPCSTR section = SaverStrings.appName;

    return WriteIntSetting(section, "Speed", (short)SaverSettings.Speed)
        && WriteIntSetting(section, "xPosition", SaverSettings.xPosition)
        && WriteIntSetting(section, "yPosition", SaverSettings.yPosition)
        && WriteIntSetting(section, "xVelocity", SaverSettings.xVelocity)
        && WriteIntSetting(section, "yVelocity", SaverSettings.yVelocity)
        && WriteIntSetting(section, "usedLines", SaverSettings.usedLines)
        && WriteIntSetting(section, SaverStrings.protectedKey, SaverSettings.PWProtected);
}

static BOOL ConfigureOk(HWND dialog)
{
    /* A text that does not convert reads as 0 and is then limited. */
    SaverSettings.Speed = GetDlgItemInt(dialog, 101, NULL, FALSE);
    SaverSettings.xPosition = (short)GetDlgItemInt(dialog, 102, NULL, TRUE);
    SaverSettings.yPosition = (short)GetDlgItemInt(dialog, 103, NULL, TRUE);
    SaverSettings.xVelocity = (short)GetDlgItemInt(dialog, 104, NULL, TRUE);
    SaverSettings.yVelocity = (short)GetDlgItemInt(dialog, 105, NULL, TRUE);
    SaverSettings.usedLines = (short)GetDlgItemInt(dialog, 112, NULL, TRUE);
    LimitSettings();
    SaverSettings.PWProtected = IsDlgButtonChecked(dialog, 108);

    /* Told before the dialog ends, while the user still sees what was entered. */
    if (!SaveSettings()) ShowSaveFailure(dialog, SETTINGS_NOT_SAVED);
    EndDialog(dialog, 1);
    return TRUE;
}

/* The box toggles its own mark; the flag follows it in memory only. */
static void ProtectionClicked(HWND dialog)
{
    SaverSettings.PWProtected ^= 1;
    CheckDlgButton(dialog, 108, SaverSettings.PWProtected);
    EnableWindow(passwordButton, SaverSettings.PWProtected);
}

/* The new password is written by that dialog at once, whatever happens here later. */
static void ChangePassword(HWND dialog)
{
    FARPROC dialogProc;

    dialogProc = MakeProcInstance(DLGCHANGEPASSWORD, appInstance);
    if (!dialogProc) return;
    DialogBox(appInstance, MAKEINTRESOURCE(2000), dialog, dialogProc);
    FreeProcInstance(dialogProc);
    /* Low word 1: wParam is the window to focus. */
    SendMessage(dialog, WM_NEXTDLGCTL, configOkButton.value, 1);
}

static BOOL ConfigureCommand(HWND dialog, WPARAM id)
{
    switch (id) {
    case IDOK:
        return ConfigureOk(dialog);
    case IDCANCEL:
        /* Nothing is written. */
        EndDialog(dialog, 0);
        return TRUE;
    case 108:
        ProtectionClicked(dialog);
        break;
    case 109:
        ChangePassword(dialog);
        break;
    case 111:
        ShowAboutBox(dialog);
        break;
    }
    return FALSE;
}

BOOL FAR PASCAL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    /* F1 in the dialog: the help hook posts the registered message. */
    if (helpMessage && message == helpMessage) {
        ShowAboutBox(dialog);
        return FALSE;
    }
    switch (message) {
    case WM_INITDIALOG:
        return ConfigureInit(dialog);
    case WM_COMMAND:
        return ConfigureCommand(dialog, wParam);
    }
    return FALSE;
}

/* The dialog uses only the platform's own control classes. */
WORD RegisterConfigureClasses(HINSTANCE instance)
{
    (void)instance;
    return 1;
}
