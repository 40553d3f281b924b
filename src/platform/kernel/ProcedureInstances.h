// The procedure instances that MakeProcInstance hands out. On the platform
// each was a small entry that loaded the program's data segment before
// jumping to the procedure; here it is an address that stands for the
// procedure until it is freed.
#pragma once

#include <unordered_map>
#include <variant>

#include "windows.h"

namespace velquin::kernel {

class ProcedureInstances {
public:
    // A new address on every call, never handed out twice. There is one
    // data segment, so the instance changes nothing.
    FARPROC make(DLGPROC procedure, HINSTANCE instance);
    FARPROC make(HOOKPROC procedure, HINSTANCE instance);
    void free(FARPROC address);

    // The procedure behind a live instance of that kind, else null.
    DLGPROC dialogProcedure(FARPROC address) const;
    HOOKPROC hookProcedure(FARPROC address) const;

private:
    using Procedure = std::variant<DLGPROC, HOOKPROC>;
    FARPROC add(Procedure procedure);
    template <typename Kind>
    Kind find(FARPROC address) const;

    // Selector 0x0027, as if the entries sat in a segment of their own.
    static constexpr DWORD kFirstAddress = 0x00270000;
    DWORD nextOffset_ = 0x10;
    std::unordered_map<DWORD, Procedure> live_;
};

}  // namespace velquin::kernel
