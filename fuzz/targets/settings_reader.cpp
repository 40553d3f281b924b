// A settings file of any bytes: it reads back byte for byte, and every
// look-up gives a value or nothing.
// Input: SECTION NUL KEY NUL FILE.
#include "FuzzTarget.h"
#include "kernel/ProfileFile.h"
#include "kernel/ProfileStore.h"

using namespace velquin;

VELQUIN_FUZZ_TARGET(settings_reader) {
    std::string_view input = fuzz::asText(data, size);
    std::string_view section = fuzz::takeField(input);
    std::string_view key = fuzz::takeField(input);
    kernel::ProfileFile file = kernel::ProfileFile::parse(input);
    FUZZ_CHECK(file.bytes() == input);
    if (auto value = file.value(section, key)) {
        FUZZ_CHECK(value->find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(kernel::ProfileStore::parseInt(*value) <= 0xFFFF);
    }
}
