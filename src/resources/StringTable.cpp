/* The string table, in code page 1252; "\n" is a lone line feed. */
#include "resources/Resources.h"

const STRINGRESOURCE saverStringTable[] = {
    {1000, "PWProtected"},
    {1001, "control.ini"},
    {1002, "ScreenSaver"},
    {1003, "Password"},
    {1004,
     "Das neue Kennwort und die Kontrolleingabe stimmen nicht \xFC"
     "berein.\n\nVersuchen Sie es erneut."},
    {1005,
     "\xC4"
     "ndere Kennwort..."},
    {1006,
     "Das alte Kennwort stimmt nicht.\n\nPr\xFC"
     "fen Sie die Eingabe und versuchen Sie es erneut."},
    {1007, "Screen Saver.Velquin Zar4 Olv"},
    /* A failed write of the settings or of the password, and why. */
    {1010, "Die Einstellungen konnten nicht gespeichert werden."},
    {1011, "Das Kennwort konnte nicht gespeichert werden."},
    {1012,
     "Die Datei control.ini oder ihr Ordner ist schreibgesch\xFC"
     "tzt."},
    {1013,
     "Der Datentr\xE4ger ist schreibgesch\xFC"
     "tzt."},
    {1014, "Die Datei control.ini wird gerade von einem anderen Programm benutzt."},
    {1015, "Der Datentr\xE4ger ist voll."},
    {1016, "Die Datei control.ini kann nicht geschrieben werden."},
};

const short saverStringCount = sizeof saverStringTable / sizeof saverStringTable[0];
