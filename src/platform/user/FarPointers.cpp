/*
 * Lends a 32-bit value for a pointer: kSelector plus the index of the slot that holds it. A Loan
 * takes the slot when constructed and frees it when destroyed.
 */
#include "FarPointers.h"

#include <cassert>

namespace velquin::user {

FarPointers::Loan::Loan(FarPointers& table, const void* pointer) : table_(table), value_(table.lend(pointer)) {}
FarPointers::Loan::~Loan() { table_.giveBack(value_); }

LPARAM FarPointers::lend(const void* pointer) {
    // A null slot is free and is reused before the table grows.
    for (size_t slot = 0; slot < slots_.size(); ++slot)
        if (!slots_[slot]) {
            slots_[slot] = pointer;
            return kSelector + LPARAM(slot);
        }
    assert(slots_.size() < 0x10000 && "too many far pointers on loan");
    slots_.push_back(pointer);
    return kSelector + LPARAM(slots_.size() - 1);
}

void FarPointers::giveBack(LPARAM value) {
    size_t slot = size_t(value - kSelector);
    // Only emptied slots at the end are then dropped, because moving the others would change the
    // values still on loan.
    if (slot < slots_.size()) slots_[slot] = nullptr;
    while (!slots_.empty() && !slots_.back()) slots_.pop_back();
}

void* FarPointers::resolve(LPARAM value) const {
    if (value < kSelector) return nullptr;
    size_t slot = size_t(value - kSelector);
    if (slot >= slots_.size()) return nullptr;
    // Records are lent read-only or writable as the operation allows; the
    // program's 16-bit view had no const either.
    return const_cast<void*>(slots_[slot]);
}

}  // namespace velquin::user
