// Far pointers lent for a 32-bit lParam. A 16-bit program received a record
// (the hook's MSG, a window text) as a selector:offset value in lParam; our
// pointers do not fit, so the platform lends a 32-bit value for the pointer
// while the call runs, and FarPointer resolves it.
#pragma once

#include <vector>

#include "windows.h"

namespace velquin::user {

class FarPointers {
public:
    static constexpr LPARAM kSelector = 0x00470000;

    // The value stands for the pointer until the loan ends.
    class Loan {
    public:
        Loan(FarPointers& table, const void* pointer);
        ~Loan();
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;
        LPARAM value() const { return value_; }

    private:
        FarPointers& table_;
        LPARAM value_;
    };

    // The pointer behind a lent value, or null when the value is not on loan.
    void* resolve(LPARAM value) const;

private:
    LPARAM lend(const void* pointer);
    void giveBack(LPARAM value);

    std::vector<const void*> slots_;
};

}  // namespace velquin::user
