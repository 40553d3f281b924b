/*
 * Reads and writes settings on disk, with the run's overrides consulted before the file. A read
 * loads and parses the whole file each time, so changes by other programs are seen at the next
 * call. A write resolves links, makes the settings folder if needed, locks the folder of the real
 * file, and only then reads, edits and replaces it. Failures are printed once per file and kind,
 * and the reason of a failed write is kept for the caller to ask for.
 */
#include "ProfileStore.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "files/FileReplacement.h"
#include "files/FolderLock.h"
#include "files/LinkChain.h"
#include "files/RegularFile.h"

namespace velquin::kernel {

using files::describeSize;
using files::endOfLinkChain;
using files::FolderLock;
using files::readRegularFile;
using files::RegularFileRead;
using files::removeStaleTemporaries;
using files::replaceFile;
using files::WriteFailure;
using files::writeFailureOf;

namespace {

// Long enough for a writer on a slow disk, short enough that a dialog does
// not seem to hang when another program keeps the lock.
constexpr std::chrono::milliseconds kLockPatience{5000};

// A missing file is a normal state: it reads as having no settings, and a write may create it.
// Every other failed read makes the file unusable.
bool isUsable(const RegularFileRead& read) { return read.read() || read.state == RegularFileRead::State::Missing; }

}  // namespace

ProfileStore::ProfileStore(std::filesystem::path settingsDir, ProfileOverrides overrides)
    : settingsDir_(std::move(settingsDir)), overrides_(std::move(overrides)) {}

std::filesystem::path ProfileStore::pathOf(std::string_view fileName) const {
    std::filesystem::path name{std::string(fileName)};
    // A name with a slash is used as it stands; a bare "control.ini" is placed under the settings
    // folder, or under the current one when none is set.
    if (fileName.find('/') != std::string_view::npos) return name;
    return (settingsDir_.empty() ? std::filesystem::path(".") : settingsDir_) / name;
}

void ProfileStore::reportOnce(const std::filesystem::path& file, Problem kind, const std::string& problem) const {
    // The insertion doubles as the test: it reports false when this path and kind are already in
    // the set.
    if (!reported_.insert({file.string(), kind}).second) return;
    std::fprintf(stderr, "zarn4olv: settings file %s: %s\n", file.string().c_str(), problem.c_str());
}

// Reading and writing say the same, so that a run names such a file once.
void ProfileStore::reportUnusable(const std::filesystem::path& file, const RegularFileRead& read) const {
    reportOnce(file, Problem::Unusable, read.reason + "; its settings read as missing and it is not written");
}

bool ProfileStore::failWrite(const std::filesystem::path& file, WriteFailure failure, const std::string& problem) {
    lastWriteFailure_ = failure;
    reportOnce(file, Problem::WriteFailed, problem);
    return false;
}

std::optional<ProfileFile> ProfileStore::load(std::string_view fileName) const {
    std::filesystem::path file = pathOf(fileName);
    RegularFileRead read = readRegularFile(file, kMaximumBytes);
    // Only a file that exists but cannot be used is reported; a missing one gives nullopt
    // silently.
    if (!isUsable(read)) reportUnusable(file, read);
    if (!read.read()) return std::nullopt;
    return ProfileFile::parse(read.bytes);
}

UINT ProfileStore::parseInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // Just one sign is taken. In "--5" the second '-' is not a digit, so the loop below stops at
    // once and the result is 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = (value * 10 + uint32_t(text[i] - '0')) & 0xFFFF;
    // Negative numbers wrap to 16 bits: "-1" gives 65535 and "65537" gives 1. The mask also turns
    // 0x10000, the result for "-0", back into 0.
    return UINT(negative ? (0x10000 - value) & 0xFFFF : value);
}

UINT ProfileStore::readInt(std::string_view section, std::string_view key, short defaultValue,
                           std::string_view fileName) const {
    auto text = readString(section, key, fileName);
    return text ? parseInt(*text) : UINT(defaultValue);
}

std::optional<std::string> ProfileStore::readString(std::string_view section, std::string_view key,
                                                    std::string_view fileName) const {
    // An override answers before the file is opened, so it works even when the file is missing or
    // unusable.
    if (auto given = overrides_.find(fileName, section, key)) return given;
    auto file = load(fileName);
    if (!file) return std::nullopt;
    return file->value(section, key);
}

bool ProfileStore::write(std::string_view section, const std::optional<std::string_view>& key,
                         const std::optional<std::string_view>& value, std::string_view fileName) {
    // The flag follows the latest write, while the stored reason changes only on a failure. Check
    // the flag first, since the reason may belong to an earlier write.
    lastWriteFailed_ = !tryWrite(section, key, value, fileName);
    return !lastWriteFailed_;
}

bool ProfileStore::tryWrite(std::string_view section, const std::optional<std::string_view>& key,
                            const std::optional<std::string_view>& value, std::string_view fileName) {
    // A key the run was given is the run's alone: the file keeps its own value.
    if (key && overrides_.find(fileName, section, *key)) {
        if (value) overrides_.replace(fileName, section, *key, *value);
        return true;
    }
    std::filesystem::path named = pathOf(fileName);
    // Refused before the disk is touched, so a value that no line can hold creates no folder and
    // takes no lock.
    if (key && value && !ProfileFile::lineText(*value))
        return failWrite(named, WriteFailure::InvalidData, "a value with a line end cannot be written");
    std::string problem;
    // From here on there are two paths: the one the program named, used in messages, and the end
    // of its link chain, which is the file replaced. Replacing the named path itself would put a
    // plain file where the link was.
    auto file = endOfLinkChain(named, problem);
    if (!file) return failWrite(named, writeFailureOf(errno), "cannot be written: " + problem);
    // Only the settings folder is created; a file named with a directory needs that directory to
    // exist. This comes before the lock, which is taken on a folder.
    if (fileName.find('/') == std::string_view::npos) {
        std::error_code error;
        std::filesystem::create_directories(settingsDir_.empty() ? "." : settingsDir_, error);
        if (error) return failWrite(named, writeFailureOf(error.value()), "cannot be written: " + error.message());
    }
    int errorNumber = 0;
    // The lock is on the real file's folder, so programs that reach the file through different
    // links still exclude each other. It is held by this local variable and so covers the whole of
    // writeLocked.
    auto lock = FolderLock::acquire(file->parent_path().empty() ? "." : file->parent_path(), kLockPatience, problem,
                                    errorNumber);
    if (!lock) return failWrite(named, writeFailureOf(errorNumber), "cannot be written: " + problem);
    return writeLocked(named, *file, section, key, value);
}

// Problems are told under the name the program used, as when it reads.
bool ProfileStore::writeLocked(const std::filesystem::path& named, const std::filesystem::path& file,
                               std::string_view section, const std::optional<std::string_view>& key,
                               const std::optional<std::string_view>& value) {
    removeStaleTemporaries(file);
    // The file must be read under the lock. Contents read earlier could lack another program's
    // change, and writing them back would undo it.
    RegularFileRead current = readRegularFile(file, kMaximumBytes);
    if (!mayReplace(named, current)) return false;
    bool removing = !key || !value;
    // Removing something from a file that does not exist is already done, and no empty file is
    // created for it.
    if (!current.read() && removing) return true;

    ProfileFile settings = ProfileFile::parse(current.bytes);
    if (!key)
        settings.removeSection(section);
    else if (!value)
        settings.removeKey(section, *key);
    else
        settings.setValue(section, *key, *value);
    std::string bytes = settings.bytes();
    // Reads use the same limit, so a larger file could be written once and then never loaded
    // again. Exactly 1048576 bytes still passes.
    if (bytes.size() > kMaximumBytes)
        return failWrite(named, WriteFailure::DiskFull,
                         "it would grow beyond " + describeSize(kMaximumBytes) + "; it is left as it was");
    std::string problem;
    int errorNumber = 0;
    // The old file's status goes along when there is one; a new file has none to pass on, hence
    // the null.
    if (replaceFile(file, bytes, current.read() ? &current.status : nullptr, problem, errorNumber)) return true;
    return failWrite(named, writeFailureOf(errorNumber), "cannot be written: " + problem);
}

// Replacing a file that cannot be read would lose what it holds; one whose
// permissions forbid writing is left alone even by the administrator.
bool ProfileStore::mayReplace(const std::filesystem::path& named, const RegularFileRead& current) {
    if (!isUsable(current)) {
        reportUnusable(named, current);
        // The reason is set by hand because reportUnusable only prints. Going through failWrite
        // would add a second message of another kind for the same file.
        lastWriteFailure_ = current.state == RegularFileRead::State::NotRegular ? WriteFailure::AccessDenied
                                                                                : WriteFailure::WriteFault;
        return false;
    }
    if (!current.read()) return true;
    // The mode bits are tested separately because the access check usually succeeds for root even
    // on a file with mode 0444. AT_EACCESS makes the check use the effective user and group, the
    // ones that count when a file is opened.
    if ((current.status.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, named.c_str(), W_OK, AT_EACCESS) != 0)
        return failWrite(named, WriteFailure::AccessDenied, "read-only; it is left as it was");
    // A file with other names (hard links) is replaced under this one alone.
    if (current.status.st_nlink > 1)
        reportOnce(named, Problem::OtherNames, "its other names (hard links) keep the settings it had");
    return true;
}

}  // namespace velquin::kernel
