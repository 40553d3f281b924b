/* The dialog templates, as the resource compiler made them: positions and
   sizes in dialog units, texts in code page 1252, "\n" a lone line feed. */
#include "resources/Resources.h"

// WS_VISIBLE is not included: the table adds it for 150 and 2003, while 2000, 2001 and 2002 go
// without it. DS_SETFONT means that the template names its font, and the dialog units follow from
// that font: a quarter of the average character width across, an eighth of the height down. With
// characters of 8 by 16 pixels, 248 by 188 units make 496 by 376 pixels, so another font rescales
// the whole dialog.
#define DIALOG_STYLE (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT)
// Part of each control's style below: without WS_VISIBLE a control would stay hidden when its
// dialog is shown.
#define CHILD (WS_CHILD | WS_VISIBLE)
// Has no WS_TABSTOP, so Tab passes over it. The letter after an ampersand leads to the next
// control that can take the focus, so a label must stay directly before its field, as "&Kennwort:"
// does before 107.
#define LABEL (CHILD | SS_LEFT)
#define FIELD (CHILD | ES_LEFT | WS_BORDER | WS_TABSTOP)
// Changes only what is drawn; the text read from the field is still what was typed.
#define PASSWORD_FIELD (FIELD | ES_PASSWORD)
#define BUTTON (CHILD | BS_PUSHBUTTON | WS_TABSTOP)
// Button kinds are numbers in the low bits, not flags to be combined, so this spells out its own
// kind instead of adding to BUTTON. Enter presses the default button, and each dialog here has
// exactly one.
#define DEFAULT_BUTTON (CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP)

/* 2003: the configuration dialog; template order is the tab order. */
static const DIALOGITEMTEMPLATE configureItems[] = {
    {-1, "static", "&Zeitintervall:", LABEL, 4, 6, 70, 8},
    {101, "edit", "", FIELD, 76, 4, 16, 12},
    {-1, "static", "ms", LABEL, 94, 6, 14, 8},
    {-1, "static", "Anfangs-&X-Position:", LABEL, 4, 20, 70, 8},
    {102, "edit", "", FIELD, 76, 18, 16, 12},
    {-1, "static", "Anfangs-&Y-Position:", LABEL, 4, 34, 70, 8},
    {103, "edit", "", FIELD, 76, 32, 16, 12},
    {-1, "static", "X-&Geschwindigkeit:", LABEL, 4, 48, 70, 8},
    {104, "edit", "", FIELD, 76, 46, 16, 12},
    {-1, "static", "Y-Ge&schwindigkeit:", LABEL, 4, 62, 70, 8},
    {105, "edit", "", FIELD, 76, 60, 16, 12},
    {-1, "static", "Anzahl &Linien:", LABEL, 4, 76, 70, 8},
    {112, "edit", "", FIELD, 76, 74, 16, 12},
    {IDOK, "button", "&OK", DEFAULT_BUTTON | WS_GROUP, 132, 6, 48, 14},
    {IDCANCEL, "button", "&Abbruch", BUTTON, 132, 24, 48, 14},
    {111, "button", "&Info ...", BUTTON, 132, 42, 48, 14},
    {-1, "button", "Kennworteinstellungen", CHILD | BS_GROUPBOX, 4, 96, 176, 32},
    {108, "button", "&Kennwortschutz", CHILD | BS_AUTOCHECKBOX | WS_TABSTOP, 10, 110, 84, 10},
    {109, "button", "&Setze Kennwort...", BUTTON, 104, 108, 72, 14},
};

/* 150: the About box. A black frame around the title, centred lines below
   it, a grey frame around the paragraphs, all between y 3 and y 162. */
static const DIALOGITEMTEMPLATE aboutItems[] = {
    {-1, "static", "", CHILD | SS_BLACKFRAME, 8, 3, 232, 16},
    {-1, "static", "Zarn 4 Olvet", CHILD | SS_CENTER, 12, 7, 224, 8},
    {-1, "static", "Ein Bildschirmschoner der Sammlung Velquin", CHILD | SS_CENTER, 8, 23, 232, 8},
    {-1, "static",
     "Blenden, dann ein springendes F\xFC"
     "nfeck mit seiner Spur",
     CHILD | SS_CENTER, 8, 32, 232, 8},
    {-1, "static", "", CHILD | SS_GRAYFRAME, 8, 44, 232, 118},
    {-1, "static",
     "Zuerst verschwindet das Bild mit einer von dreizehn Blenden: Ringe, Quadrate, "
     "Schieben, Bl\xF6"
     "cke, Verkleinern oder Zerflie\xDF"
     "en. Dann springt ein F\xFC"
     "nfeck von den R\xE4"
     "ndern ab und zieht eine Spur in wechselnden Farben nach.",
     LABEL, 14, 48, 220, 32},
    {-1, "static",
     "Zeitintervall: Millisekunden zwischen zwei Schritten.\n"
     "Anfangs-X/Y-Position: Startpunkt der Ecken.\n"
     "X/Y-Geschwindigkeit: Schrittweite der Ecken, 1 bis 25.\n"
     "Anzahl Linien: L\xE4"
     "nge der Spur, 1 bis 32.\n"
     "Kennwortschutz: vor dem Ende das Kennwort verlangen.",
     LABEL, 14, 82, 220, 40},
    {-1, "static",
     "Eine Taste, ein Mausklick oder eine Mausbewegung beendet den Bildschirmschoner, "
     "mit Kennwortschutz erst nach Eingabe des Kennworts.",
     LABEL, 14, 126, 220, 32},
    {IDOK, "button", "&OK", DEFAULT_BUTTON | WS_GROUP, 104, 168, 40, 14},
};

/* 2000: the change-password dialog. */
static const DIALOGITEMTEMPLATE changePasswordItems[] = {
    {100, "static", "Altes &Kennwort:", LABEL | WS_GROUP, 4, 4, 80, 8},
    {104, "edit", "", PASSWORD_FIELD, 88, 2, 82, 12},
    {101, "static", "&Neues Kennwort:", LABEL | WS_GROUP, 4, 18, 80, 8},
    {105, "edit", "", PASSWORD_FIELD, 88, 16, 82, 12},
    {102, "static", "Kontroll&eingabe:", LABEL | WS_GROUP, 4, 32, 80, 8},
    {106, "edit", "", PASSWORD_FIELD, 88, 30, 82, 12},
    {IDOK, "button", "&OK", DEFAULT_BUTTON, 44, 60, 40, 14},
    {IDCANCEL, "button", "&Abbruch", BUTTON, 90, 60, 40, 14},
};

/* 2001: the password prompt, centred by its procedure. */
static const DIALOGITEMTEMPLATE promptItems[] = {
    {108, "static", "", CHILD | SS_ICON, 4, 4, 32, 32},
    {-1, "static",
     "Der Bildschirmschoner, den Sie verwenden, verf\xFC"
     "gt \xFC"
     "ber einen Kennwortschutz.\n\nGeben Sie bitte das Kennwort ein.",
     LABEL | WS_GROUP, 38, 4, 140, 40},
    {103, "static", "&Kennwort:", LABEL | WS_GROUP, 14, 50, 50, 8},
    {107, "edit", "", PASSWORD_FIELD, 68, 48, 80, 12},
    {IDOK, "button", "&OK", DEFAULT_BUTTON, 48, 66, 40, 14},
    {IDCANCEL, "button", "&Abbruch", BUTTON, 94, 66, 40, 14},
};

/* 2002: the wrong-password notice. */
static const DIALOGITEMTEMPLATE noticeItems[] = {
    {108, "static", "", CHILD | SS_ICON, 4, 4, 32, 32},
    {-1, "static",
     "Falsches Kennwort!\n\nPr\xFC"
     "fen Sie bitte das Kennwort und versuchen Sie es erneut.",
     LABEL | WS_GROUP, 38, 4, 140, 40},
    {IDOK, "button", "&OK", DEFAULT_BUTTON, 67, 52, 40, 14},
};

// Fills two neighbouring members, the pointer and the count, hence no parentheses around the
// whole. It needs the array itself, since sizeof on a pointer would give a wrong count;
// promptItems gives 6.
#define ITEMS(list) list, sizeof list / sizeof list[0]

// Each entry gives the id, style, place and size, title, font and its size, then the controls.
// Texts are split after a hex escape because the escape takes in every hex digit that follows:
// unsplit, the c of "Bl\xF6" "cke" would be read as part of the number.
const DIALOGTEMPLATE saverDialogs[] = {
    {150, DIALOG_STYLE | WS_VISIBLE, 8, 16, 248, 188, "VELQUIN - Information", "Arial", 8, ITEMS(aboutItems)},
    {2000, DIALOG_STYLE, 8, 16, 174, 78,
     "\xC4"
     "ndere Kennwort...",
     "Arial", 8, ITEMS(changePasswordItems)},
    {2001, DIALOG_STYLE, 8, 16, 182, 84, "VELQUIN-Bildschirmschoner", "Arial", 8, ITEMS(promptItems)},
    {2002, DIALOG_STYLE, 8, 16, 174, 70, "VELQUIN-Bildschirmschoner", "Arial", 8, ITEMS(noticeItems)},
    {2003, DIALOG_STYLE | WS_VISIBLE, 8, 16, 184, 130, "Velquin: Zarn 4 Olvet", "Arial", 8, ITEMS(configureItems)},
};

// Follows the table by itself, 5 at present. The table has no closing empty entry, so a search
// needs this bound.
const short saverDialogCount = sizeof saverDialogs / sizeof saverDialogs[0];
