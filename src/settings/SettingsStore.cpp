/*
 * Moves the settings between control.ini and the shared SaverSettings record, and fills
 * SaverStrings from the string table. LoadSaverStrings has to run before any setting is read or
 * written, because the file name and the key of the protection flag are themselves loaded strings.
 * The section name, appName, must also be in place before LoadSaverSettings.
 */
#include "settings/SettingsStore.h"

#include "host/SaverMain.h"

SaverSettingsRecord SaverSettings;
SaverStringsRecord SaverStrings;

const char saverTitle[40] = "VELQUIN: ZARN 4 OLVET";
const char helpFileName[14] = "";
const char noHelpText[256] = "";
const char introSection[] = "Screen Saver.Velquin";

void LoadSaverStrings(void)
{
    LoadString(appInstance, 1000, SaverStrings.protectedKey, sizeof SaverStrings.protectedKey);
    LoadString(appInstance, 1001, SaverStrings.iniFileName, sizeof SaverStrings.iniFileName);
    LoadString(appInstance, 1002, SaverStrings.passwordSection, sizeof SaverStrings.passwordSection);
    LoadString(appInstance, 1003, SaverStrings.passwordKey, sizeof SaverStrings.passwordKey);
    LoadString(appInstance, 1004, SaverStrings.mismatchText, sizeof SaverStrings.mismatchText);
    LoadString(appInstance, 1005, SaverStrings.changeCaption, sizeof SaverStrings.changeCaption);
    LoadString(appInstance, 1006, SaverStrings.wrongOldText, sizeof SaverStrings.wrongOldText);
}

/* The platform returns the stored text's 16 bits, so "-1" comes back as the
   value "%d" wrote for it, 65535 for the unsigned Speed. */
static WORD ReadIntSetting(LPCSTR key, short defaultValue)
{
    // A missing file, section or key gives the default, so a first run needs no file.
    return GetPrivateProfileInt(SaverStrings.appName, key, defaultValue, SaverStrings.iniFileName);
}

void LoadSaverSettings(void)
{
    SaverSettings.Speed = ReadIntSetting("Speed", 100);
    SaverSettings.xPosition = (short)ReadIntSetting("xPosition", 0);
    SaverSettings.yPosition = (short)ReadIntSetting("yPosition", 0);
    // An xVelocity of 90 in the file stays 90 here; the configuration dialog limits it to 25 on
    // OK.
    SaverSettings.xVelocity = (short)ReadIntSetting("xVelocity", 2);
    SaverSettings.yVelocity = (short)ReadIntSetting("yVelocity", 3);
    SaverSettings.usedLines = (short)ReadIntSetting("usedLines", 5);
    SaverSettings.PWProtected = (BOOL)ReadIntSetting(SaverStrings.protectedKey, 0);
}

BOOL WriteIntSetting(LPCSTR section, LPCSTR key, short value)
{
    char text[40];

    // A Speed of 40000 arrives as -25536 and is stored so; reading its 16 bits back into a WORD
    // gives 40000 again.
    wsprintf(text, "%d", value);
    return WritePrivateProfileString(section, key, text, SaverStrings.iniFileName);
}
