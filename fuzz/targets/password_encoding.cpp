// The password's stored form, on any text of up to 20 characters: the same
// length, no NUL, every byte a step changed an acceptable one, the same form
// again for the same text and for the text in other letter case.
#include <cstring>
#include <string>

#include "FuzzTarget.h"
#include "core/Platform.h"
#include "display/headless/HeadlessDisplay.h"
#include "password/PasswordEncoding.h"

using namespace velquin;

namespace {

std::string encoded(std::string text) {
    EncodePassword(text.data());
    return text;
}

}  // namespace

VELQUIN_FUZZ_TARGET(password_encoding) {
    // The text operations the encoding calls are the platform's.
    Platform platform(PlatformConfig{}, std::make_unique<HeadlessDisplay>(Size{64, 48}));
    std::string typed(fuzz::asText(data, size).substr(0, 20));
    typed = typed.substr(0, std::strlen(typed.c_str()));
    std::string upper = typed;
    AnsiUpper(upper.data());
    std::string stored = encoded(typed);
    FUZZ_CHECK(stored.size() == typed.size());
    FUZZ_CHECK(std::strlen(stored.c_str()) == stored.size());
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i] != upper[i]) FUZZ_CHECK(IsAcceptableByte(BYTE(stored[i])));
    FUZZ_CHECK(encoded(typed) == stored);
    FUZZ_CHECK(encoded(upper) == stored);
}
