#include "Kernel.h"

namespace velquin::kernel {

Kernel::Kernel(Platform& platform) : platform_(platform) {}
Kernel::~Kernel() = default;
int Kernel::runTask(PROGRAMENTRY, const MODULEDEFINITION&, const std::string&) { return 0; }
std::string Kernel::procedureName(void (*)()) const { return {}; }
DLGPROC Kernel::dialogProcedure(FARPROC) const { return nullptr; }
HOOKPROC Kernel::hookProcedure(FARPROC) const { return nullptr; }
const DIALOGTEMPLATE* Kernel::findDialog(HINSTANCE, LPCSTR) const { return nullptr; }
WORD Kernel::penExtensionModule() const { return 0; }

}  // namespace velquin::kernel
