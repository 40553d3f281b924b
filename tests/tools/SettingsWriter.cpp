// A program that does nothing but change control.ini, for the test that
// kills it in the middle of its writes: `settings_writer FOLDER [WRITES]`
// raises "count" in the section [Counter] by one on every write, WRITES
// times or until it is killed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/ProfileStore.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings_writer FOLDER [WRITES]\n");
        return 2;
    }
    velquin::kernel::ProfileStore store(argv[1]);
    long writes = argc > 2 ? std::atol(argv[2]) : -1;
    for (long done = 0; writes < 0 || done < writes; ++done) {
        auto count = store.readString("Counter", "count", "control.ini");
        std::string next = std::to_string((count ? std::atol(count->c_str()) : 0) + 1);
        if (!store.write("Counter", "count", next, "control.ini")) return 1;
    }
    return 0;
}
