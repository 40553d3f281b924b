/*
 * Runs the program from start-up to exit code: it sets up what the modes share, picks a mode from
 * the command line, runs it and undoes the set-up. Saver mode creates a topmost full-screen window
 * and pumps messages until the quit message; the two configure modes run the same modal dialog and
 * differ only in its owner. The globals are filled before a mode starts, because code in other
 * modules, such as the change-password dialog, reads them. helpMessage also records whether the
 * message hook was set, and so decides whether it is removed at the end.
 */
#include "host/SaverMain.h"

#include "animation/SaverWindow.h"
#include "host/HelpHook.h"
#include "settings/ConfigureDialog.h"
#include "settings/SettingsStore.h"

HINSTANCE appInstance;
UINT helpMessage = 0;
FARPROC helpHookInstance;
FARPROC nextHook;
HWND saverWindow;

static const char saverClassName[] = "WindowsScreenSaverClass";

/* The command line decides the mode, compared whole and without regard to
   case; the first text that matches wins. */
enum { ModeSaver, ModeConfigureOwned, ModeConfigureAlone };

// "/S" gives ModeSaver, while an empty line, or "/s" followed by a blank, equals none of the texts
// and ends as ModeConfigureAlone.
static short ChooseMode(LPCSTR commandLine)
{
    static const char* const saverTexts[] = {"/s", "-s", "s"};
    static const char* const configureTexts[] = {"/c", "-c", "c"};
    short i;

    for (i = 0; i < 3; i++)
        if (lstrcmpi(commandLine, saverTexts[i]) == 0) return ModeSaver;
    for (i = 0; i < 3; i++)
        if (lstrcmpi(commandLine, configureTexts[i]) == 0) return ModeConfigureOwned;
    return ModeConfigureAlone;
}

static WORD RunSaverMode(HINSTANCE instance, HINSTANCE previousInstance)
{
    MSG message;

    if (!CreateSaverWindow(instance, previousInstance)) return 0;
    while (GetMessage(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // GetMessage returned 0 for the quit message but still filled in the structure, so wParam
    // holds the code passed to PostQuitMessage.
    return message.wParam;
}

WORD PASCAL SaverMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, short showCommand)
{
    HMODULE penModule;
    FARPROC registerPenApp;
    WORD exitValue;

    (void)showCommand; /* the saver window is visible by its style */
    appInstance = instance;

    /* The look-up is made even when no pen extension answers: its handle is then 0. */
    penModule = HMODULE((WORD)GetSystemMetrics(SM_PENWINDOWS));
    registerPenApp = GetProcAddress(penModule, "RegisterPenApp");
    if (registerPenApp) registerPenApp(RPA_DEFAULT, 1);

    // Must come before the registration: the message number belongs to this text, and other
    // programs that register the same text get the same number.
    LoadString(instance, 1007, SaverStrings.appName, sizeof SaverStrings.appName);
    helpMessage = RegisterWindowMessage(SaverStrings.appName);
    if (helpMessage) {
        helpHookInstance = MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION, appInstance);
        nextHook = SetWindowsHook(WH_MSGFILTER, helpHookInstance);
    }

    switch (ChooseMode(commandLine)) {
    case ModeSaver:
        exitValue = RunSaverMode(instance, previousInstance);
        break;
    case ModeConfigureOwned:
        exitValue = RunConfigureDialog(instance, 1);
        break;
    default:
        exitValue = RunConfigureDialog(instance, 0);
        break;
    }

    if (registerPenApp) registerPenApp(RPA_DEFAULT, 0);
    if (helpMessage) {
        // Unhook first, then free: while the hook is set, Windows may still call through this
        // procedure instance.
        UnhookWindowsHook(WH_MSGFILTER, helpHookInstance);
        FreeProcInstance(helpHookInstance);
    }
    return exitValue;
}

WORD CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance)
{
    WNDCLASS windowClass;
    short width, height;

    /* Only one saver may cover the screen. */
    if (previousInstance) return 0;

    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    /* A window procedure needs no procedure instance. */
    windowClass.lpfnWndProc = SCREENSAVERPROC;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(100));
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = saverClassName;
    if (!RegisterClass(&windowClass)) return 0;

    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
    /* WM_CREATE runs inside this call, before saverWindow is set. */
    saverWindow = CreateWindowEx(WS_EX_TOPMOST, saverClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                 nullptr, instance, NULL);
    return saverWindow ? 1 : 0;
}

WORD RunConfigureDialog(HINSTANCE instance, WORD withOwner)
{
    FARPROC dialogProc;
    HWND owner;

    dialogProc = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance);
    if (!dialogProc) return 0;
    // The owner is disabled while the dialog is open, so ModeConfigureOwned blocks the window that
    // was active at the call.
    owner = withOwner ? GetActiveWindow() : HWND();
    if (RegisterConfigureClasses(instance)) {
        saverWindow = nullptr;
        /* Its end code, OK or Cancel, does not change the exit value. */
        DialogBox(instance, MAKEINTRESOURCE(2003), owner, dialogProc);
    }
    // Only now is it unused: DialogBox returns after the dialog has ended, and until then Windows
    // calls the procedure through this instance.
    FreeProcInstance(dialogProc);
    return 1;
}
