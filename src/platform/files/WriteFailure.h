// Why the last settings write failed, as a program learns it from
// GetExtendedError. A program of the platform asked DOS for the extended
// error after a failed file operation; its codes are the ones kept here.
#pragma once

#include <cstdint>

namespace velquin::files {

enum class WriteFailure : uint16_t {
    None = 0,
    AccessDenied = 5,       // the file or its folder may not be written
    InvalidData = 13,       // the value cannot be stored (a line end in it)
    WriteProtected = 19,    // the file system is mounted read-only
    WriteFault = 29,        // anything else the system refused
    SharingViolation = 32,  // another program holds the folder's lock
    DiskFull = 39,
};

// The kind of a system call's failure (errno).
WriteFailure writeFailureOf(int errorNumber);

}  // namespace velquin::files
