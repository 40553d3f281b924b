// The platform's default colour scheme: one table that every piece of the
// window system paints with (GetSysColor answers from it).
#pragma once

#include "windows.h"

namespace velquin::user {

// The colour of a COLOR_ index; black for an index the table does not know.
COLORREF systemColor(int index);

}  // namespace velquin::user
