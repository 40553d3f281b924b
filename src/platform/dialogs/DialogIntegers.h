// The text of GetDlgItemInt and SetDlgItemInt: blanks, one "-" when signed,
// decimal digits, trailing blanks; anything else, no digits or a value out
// of the 16-bit range is not a number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "windows.h"

namespace velquin::dialogs {

// The value as GetDlgItemInt returns it (a negative one in 16-bit two's
// complement), or nothing when the text does not translate.
std::optional<UINT> parseDialogInteger(std::string_view text, bool isSigned);

// SetDlgItemInt's text: "-" only when signed and negative.
std::string formatDialogInteger(UINT value, bool isSigned);

}  // namespace velquin::dialogs
