/*
 * Adds the static, button and edit classes to the given table, each through its own registerClass.
 */
#include "ControlClasses.h"

#include "ButtonControl.h"
#include "EditControl.h"
#include "StaticControl.h"

namespace velquin::controls {

void registerControlClasses(user::WindowClasses& classes) {
    StaticControl::registerClass(classes);
    ButtonControl::registerClass(classes);
    EditControl::registerClass(classes);
}

}  // namespace velquin::controls
