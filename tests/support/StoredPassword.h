// The stored form of a password, as the saver itself makes it, for the
// settings files of the tests that type a password into its prompt.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "password/PasswordEncoding.h"
#include "support/TestPlatform.h"

namespace velquin::testing {

inline std::string storedForm(const std::string& typed) {
    // The saver's code calls the platform, which then has to be there.
    TestPlatform platform;
    char buffer[21] = {};
    std::memcpy(buffer, typed.data(), std::min(typed.size(), sizeof buffer - 1));
    EncodePassword(buffer);
    return buffer;
}

}  // namespace velquin::testing
