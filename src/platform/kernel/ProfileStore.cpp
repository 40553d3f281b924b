#include "ProfileStore.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "FileDescriptor.h"

namespace velquin::kernel {

namespace {

bool writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += size_t(n);
    }
    return true;
}

// A link to the settings file is kept: the file it points to is replaced.
std::filesystem::path followLink(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return path;
    return target.is_absolute() ? target : path.parent_path() / target;
}

std::string temporaryName(const std::filesystem::path& path) {
    static std::mt19937 random{std::random_device{}()};
    return "." + path.filename().string() + "." + std::to_string(getpid()) + "-" + std::to_string(random() % 1000000) +
           ".tmp";
}

}  // namespace

ProfileStore::ProfileStore(std::filesystem::path settingsDir) : settingsDir_(std::move(settingsDir)) {}

std::filesystem::path ProfileStore::pathOf(std::string_view fileName) const {
    std::filesystem::path name{std::string(fileName)};
    if (fileName.find('/') != std::string_view::npos) return name;
    return (settingsDir_.empty() ? std::filesystem::path(".") : settingsDir_) / name;
}

ProfileStore::ReadResult ProfileStore::readBytes(const std::filesystem::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return {errno == ENOENT || errno == ENOTDIR ? ReadState::Missing : ReadState::Unreadable, {}};
    std::string bytes;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {ReadState::Unreadable, {}};
        if (n == 0) break;
        bytes.append(buffer, size_t(n));
    }
    return {ReadState::Read, std::move(bytes)};
}

std::optional<ProfileFile> ProfileStore::load(std::string_view fileName) const {
    ReadResult result = readBytes(pathOf(fileName));
    if (result.state != ReadState::Read) return std::nullopt;
    return ProfileFile::parse(result.bytes);
}

UINT ProfileStore::parseInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = (value * 10 + uint32_t(text[i] - '0')) & 0xFFFF;
    return UINT(negative ? (0x10000 - value) & 0xFFFF : value);
}

UINT ProfileStore::readInt(std::string_view section, std::string_view key, short defaultValue,
                           std::string_view fileName) const {
    auto text = readString(section, key, fileName);
    return text ? parseInt(*text) : UINT(defaultValue);
}

std::optional<std::string> ProfileStore::readString(std::string_view section, std::string_view key,
                                                    std::string_view fileName) const {
    auto file = load(fileName);
    if (!file) return std::nullopt;
    return file->value(section, key);
}

bool ProfileStore::write(std::string_view section, const std::optional<std::string_view>& key,
                         const std::optional<std::string_view>& value, std::string_view fileName) {
    std::filesystem::path path = followLink(pathOf(fileName));
    ReadResult current = readBytes(path);
    // Replacing a file we cannot read would lose what it holds.
    if (current.state == ReadState::Unreadable) return false;
    bool removing = !key || !value;
    if (current.state == ReadState::Missing && removing) return true;

    ProfileFile file = ProfileFile::parse(current.bytes);
    if (!key)
        file.removeSection(section);
    else if (!value)
        file.removeKey(section, *key);
    else
        file.setValue(section, *key, *value);

    if (fileName.find('/') == std::string_view::npos) {
        std::error_code error;
        std::filesystem::create_directories(settingsDir_.empty() ? "." : settingsDir_, error);
        if (error) return false;
    }
    return replaceFile(path, file.bytes());
}

bool ProfileStore::replaceFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = folder / temporaryName(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    FileDescriptor file(fd);
    if (!file.valid()) return false;

    struct stat existing;
    bool ok = true;
    if (::stat(path.c_str(), &existing) == 0) ok = ::fchmod(file.get(), existing.st_mode & 07777) == 0;
    ok = ok && writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    ok = file.close() && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts only once the folder is on disk too.
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.valid()) ::fsync(folderFd.get());
    return true;
}

}  // namespace velquin::kernel
