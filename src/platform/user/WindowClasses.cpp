/*
 * Registers window classes under the atom of their name and looks them up by that atom. Both kinds
 * of lookup in find end in findAtom, which add also uses to refuse a second class of the same
 * name.
 */
#include "WindowClasses.h"

namespace velquin::user {

ATOM WindowClasses::add(const WNDCLASS& record, bool programProcedure) {
    if (!record.lpfnWndProc || !record.lpszClassName || IS_INTRESOURCE(record.lpszClassName)) return 0;
    UINT atom = atoms_.add(record.lpszClassName);
    if (atom == 0 || findAtom(atom)) return 0;
    auto added = std::make_unique<WindowClass>();
    added->atom = ATOM(atom);
    // The name is copied, so the class does not depend on the caller's string afterwards.
    added->name = record.lpszClassName;
    added->style = record.style;
    added->procedure = record.lpfnWndProc;
    added->instance = record.hInstance;
    added->icon = record.hIcon;
    added->cursor = record.hCursor;
    added->background = record.hbrBackground;
    added->programProcedure = programProcedure;
    classes_.push_back(std::move(added));
    return ATOM(atom);
}

const WindowClass* WindowClasses::find(LPCSTR nameOrAtom) const {
    if (!nameOrAtom) return nullptr;
    // Here the pointer's value is itself the atom and must not be read as a string.
    if (IS_INTRESOURCE(nameOrAtom)) return findAtom(UINT(reinterpret_cast<uintptr_t>(nameOrAtom)));
    return findAtom(atoms_.find(nameOrAtom));
}

const WindowClass* WindowClasses::findAtom(UINT atom) const {
    // 0 means no atom, so it matches no class.
    if (atom == 0) return nullptr;
    for (const auto& c : classes_)
        if (c->atom == atom) return c.get();
    return nullptr;
}

}  // namespace velquin::user
