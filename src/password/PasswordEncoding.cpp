#include "password/PasswordEncoding.h"

const BYTE scrambleConstant = 'o';

/* The stored form is a value line of the settings file: blanks and control
   codes would be trimmed or break the line, "=", "[" and "]" would read as
   its syntax. Of 0x7F to 0x9F only the single quotes 0x91 and 0x92 pass. */
BOOL IsAcceptableByte(BYTE value)
{
    if (value >= 0x21 && value <= 0x7E) return value != '=' && value != '[' && value != ']';
    return value == 0x91 || value == 0x92 || value >= 0xA0;
}

WORD TryXorByte(BYTE FAR* byte, WORD value)
{
    BYTE result = (BYTE)(*byte ^ (value & 0xFF));

    if (!IsAcceptableByte(result)) return 0;
    *byte = result;
    return 1;
}

/* One position of a pass. previous is the position the pass visited just
   before, or -1 at the pass's first position. */
static void ScrambleAt(BYTE FAR* bytes, short position, short previous, short length)
{
    BYTE value = bytes[position];

    if (previous < 0) {
        TryXorByte(&value, length);
        TryXorByte(&value, scrambleConstant);
    } else {
        TryXorByte(&value, length);
        TryXorByte(&value, position);
        TryXorByte(&value, bytes[previous]);
    }
    bytes[position] = value;
}

void ScramblePassword(LPSTR text)
{
    BYTE FAR* bytes = (BYTE FAR*)text;
    short length, position;

    length = lstrlen(text);
    for (position = 0; position < length; position++)
        ScrambleAt(bytes, position, position == 0 ? -1 : position - 1, length);
    /* A single character gets the forward pass only. */
    if (length < 2) return;
    for (position = length - 1; position >= 0; position--)
        ScrambleAt(bytes, position, position == length - 1 ? -1 : position + 1, length);
}

void EncodePassword(LPSTR text)
{
    /* The platform's upper-casing knows the umlauts of the Windows character set. */
    AnsiUpper(text);
    ScramblePassword(text);
}
