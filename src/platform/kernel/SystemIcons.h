// The platform's own icons for LoadIcon without an instance: the
// exclamation (IDI_EXCLAMATION) and the stop sign (IDI_HAND), drawn in the
// 16 colours of the standard palette.
#pragma once

#include "windows.h"

namespace velquin::kernel {

enum : UINT { kExclamationIconId = 32515, kHandIconId = 32513 };

const ICONRESOURCE& exclamationIcon();
const ICONRESOURCE& handIcon();

}  // namespace velquin::kernel
