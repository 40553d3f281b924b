/* What the saver keeps in control.ini, and the texts several parts share. */
#pragma once

#include <windows.h>

struct SaverSettingsRecord {
    WORD Speed;
    short xPosition;
    short yPosition;
    short xVelocity;
    short yVelocity;
    short usedLines;
    BOOL PWProtected;
};

struct SaverStringsRecord {
    char protectedKey[22];
    char iniFileName[13];
    char passwordSection[22];
    char passwordKey[16];
    char mismatchText[255];
    char changeCaption[30];
    char wrongOldText[255];
    char appName[40];
};

extern SaverSettingsRecord SaverSettings;
extern SaverStringsRecord SaverStrings;

extern const char saverTitle[40];
extern const char helpFileName[14];
extern const char noHelpText[256];
extern const char introSection[];

/* Strings 1000 to 1006 from the string table; appName is loaded at start-up. */
void LoadSaverStrings(void);
/* The seven settings from the saver's own section, as read, without range tests. */
void LoadSaverSettings(void);
/* Stores a value as the signed decimal text of its 16 bits; the platform's
   result, FALSE when the file could not be written. */
BOOL WriteIntSetting(LPCSTR section, LPCSTR key, short value);
