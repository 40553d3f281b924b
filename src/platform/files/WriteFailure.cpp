/*
 * Sorts errno values into extended error codes; a value not listed becomes WriteFault.
 */
#include "WriteFailure.h"

#include <cerrno>

namespace velquin::files {

WriteFailure writeFailureOf(int errorNumber) {
    switch (errorNumber) {
        case EACCES:
        case EPERM: return WriteFailure::AccessDenied;
        case EROFS: return WriteFailure::WriteProtected;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return WriteFailure::DiskFull;
        // What FolderLock reports when its patience runs out.
        case EWOULDBLOCK: return WriteFailure::SharingViolation;
        default: return WriteFailure::WriteFault;
    }
}

}  // namespace velquin::files
