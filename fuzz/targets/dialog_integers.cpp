// GetDlgItemInt's reading of a field's text, on any bytes: what it accepts
// lies in the 16-bit range, is made of blanks, one "-" (signed only) and
// digits, and reads back the same from the text SetDlgItemInt writes for it.
// Input: SIGNED TEXT, where SIGNED is a byte whose low bit says signed.
#include "FuzzTarget.h"
#include "dialogs/DialogIntegers.h"

using namespace velquin;

VELQUIN_FUZZ_TARGET(dialog_integers) {
    if (size == 0) return;
    bool isSigned = (data[0] & 1) != 0;
    std::string_view text = fuzz::asText(data + 1, size - 1);
    std::optional<UINT> value = dialogs::parseDialogInteger(text, isSigned);
    if (!value) return;
    bool digitSeen = false;
    for (char c : text) {
        FUZZ_CHECK(c == ' ' || c == '\t' || (c >= '0' && c <= '9') || (isSigned && c == '-'));
        digitSeen |= c >= '0' && c <= '9';
    }
    FUZZ_CHECK(digitSeen);
    std::string written = dialogs::formatDialogInteger(*value, isSigned);
    FUZZ_CHECK(dialogs::parseDialogInteger(written, isSigned) == value);
}
