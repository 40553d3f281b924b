/* The string table, in code page 1252; "\n" is a lone line feed. */
#include "resources/Resources.h"

const STRINGRESOURCE saverStringTable[] = {
    {1000, "PWProtected"},
    {1001, "control.ini"},
    {1002, "ScreenSaver"},
    {1003, "Password"},
    {1004, "Das neue Kennwort und die Kontrolleingabe stimmen nicht \xFC"
           "berein.\n\nVersuchen Sie es erneut."},
    {1005, "\xC4"
           "ndere Kennwort..."},
    {1006, "Das alte Kennwort stimmt nicht.\n\nPr\xFC"
           "fen Sie die Eingabe und versuchen Sie es erneut."},
    {1007, "Screen Saver.Velquin Zar4 Olv"},
};

const short saverStringCount = sizeof saverStringTable / sizeof saverStringTable[0];
