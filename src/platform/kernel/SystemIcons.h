// The platform's own icons for LoadIcon without an instance: the stop sign
// (IDI_HAND), the question (IDI_QUESTION), the exclamation
// (IDI_EXCLAMATION), the information (IDI_ASTERISK) and the plain
// application window (IDI_APPLICATION), drawn in the 16 colours of the
// standard palette with the transparent index around their shapes.
#pragma once

#include <span>

#include "windows.h"

namespace velquin::kernel {

enum : UINT {
    kApplicationIconId = 32512,
    kHandIconId = 32513,
    kQuestionIconId = 32514,
    kExclamationIconId = 32515,
    kAsteriskIconId = 32516,
};

const ICONRESOURCE& exclamationIcon();
const ICONRESOURCE& handIcon();
// All of them, each once.
std::span<const ICONRESOURCE* const> systemIcons();

}  // namespace velquin::kernel
