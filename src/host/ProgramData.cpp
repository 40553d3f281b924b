/*
 * Puts the globals of the host, animation, password and settings code back by plain assignment. No
 * window, timer, hook or procedure instance is released here, so the previous run must have ended
 * first.
 */
#include "host/ProgramData.h"

#include <string.h>

#include "animation/Intro.h"
#include "animation/Polygon.h"
#include "animation/Random.h"
#include "animation/SaverWindow.h"
#include "host/SaverDefaultProc.h"
#include "host/SaverMain.h"
#include "password/ChangePasswordDialog.h"
#include "password/PasswordPrompt.h"
#include "password/WrongPasswordNotice.h"
#include "settings/ConfigureDialog.h"
#include "settings/SettingsStore.h"

void ResetProgramData(void)
{
    appInstance = HINSTANCE();
    helpMessage = 0;
    helpHookInstance = FARPROC();
    nextHook = FARPROC();
    saverWindow = HWND();

    cursorBaseline.x = 0;
    cursorBaseline.y = 0;
    cursorBaselineSet = 0;
    wakeInProgress = 0;

    saverTimer = 0;
    firstEraseDone = 0;
    // A zero fill would lose the starting line colour 64, 128, 192.
    PolygonTrail = PolygonTrailAtStart;
    // Not 0, which is a real kind: IntroTick reads introType again only while the kind is
    // IntroKindNotChosen.
    IntroState.introKind = IntroKindNotChosen;
    IntroState.introActive = 0;
    IntroState.introStep = 0;
    IntroState.introStarted = 0;
    randomState = 1;

    wrongPasswordShown = 0;
    wrongNoticeClosing = 0;
    passwordButton = HWND();
    configOkButton = HWND();
    oldEdit = newEdit = confirmEdit = HWND();
    oldLabel = newLabel = confirmLabel = HWND();
    changeOkButton = HWND();
    storedPassword[0] = '\0';
    helpStarted = 0;

    memset(&SaverSettings, 0, sizeof SaverSettings);
    memset(&SaverStrings, 0, sizeof SaverStrings);
}
