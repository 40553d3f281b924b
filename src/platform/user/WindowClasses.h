// Window classes: what RegisterClass keeps, found again by name (without
// regard to case) or by atom.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AtomTable.h"
#include "windows.h"

namespace velquin::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
    // The platform's own classes (dialogs, controls) run platform procedures,
    // which the trace does not record as calls of the program.
    bool programProcedure = true;
};

class WindowClasses {
public:
    explicit WindowClasses(AtomTable& atoms) : atoms_(atoms) {}

    // The class's atom, or 0 when the name is taken or the record is incomplete.
    ATOM add(const WNDCLASS& record, bool programProcedure);
    // By name, or by atom when the name is made with MAKEINTRESOURCE; null when unknown.
    const WindowClass* find(LPCSTR nameOrAtom) const;

private:
    const WindowClass* findAtom(UINT atom) const;

    AtomTable& atoms_;
    // Classes live as long as the platform, so windows keep plain pointers to them.
    std::vector<std::unique_ptr<WindowClass>> classes_;
};

}  // namespace velquin::user
