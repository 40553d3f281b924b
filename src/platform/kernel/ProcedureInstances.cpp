/*
 * Hands out made-up addresses for procedures and maps each back, by number and kind, until it is
 * freed.
 */
#include "ProcedureInstances.h"

namespace velquin::kernel {

FARPROC ProcedureInstances::make(DLGPROC procedure, HINSTANCE) { return add(procedure); }
FARPROC ProcedureInstances::make(HOOKPROC procedure, HINSTANCE) { return add(procedure); }

FARPROC ProcedureInstances::add(Procedure procedure) {
    // Eight bytes apart, the size of the platform's entries.
    DWORD address = kFirstAddress + nextOffset_;
    // The offset only grows, so freeing an entry does not make its address the next one: the first
    // is 0x00270010, the second 0x00270018.
    nextOffset_ += 8;
    live_.emplace(address, procedure);
    return FARPROC(address);
}

void ProcedureInstances::free(FARPROC address) { live_.erase(address.address); }

template <typename Kind>
Kind ProcedureInstances::find(FARPROC address) const {
    auto entry = live_.find(address.address);
    if (entry == live_.end()) return nullptr;
    // An address made for the other kind gives null, just as a freed one does.
    const Kind* procedure = std::get_if<Kind>(&entry->second);
    return procedure ? *procedure : nullptr;
}

DLGPROC ProcedureInstances::dialogProcedure(FARPROC address) const { return find<DLGPROC>(address); }
HOOKPROC ProcedureInstances::hookProcedure(FARPROC address) const { return find<HOOKPROC>(address); }

}  // namespace velquin::kernel
