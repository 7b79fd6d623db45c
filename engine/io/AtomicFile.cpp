#include "engine/io/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int err)
{
    return what + " " + path.string() + ": " + std::strerror(err);
}

std::filesystem::path TemporaryPath(const std::filesystem::path& path)
{
    static std::atomic<unsigned> counter{0};
    std::string name = ".";
    name += path.filename().string();
    name += ".tmp-";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter++);
    return path.parent_path() / name;
}

// The rename is durable only once the folder's entry is on the disk too.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileResult AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    FileResult result;
    if (path.filename().empty()) {
        result.error = "cannot write " + path.string() + ": no file name";
        return result;
    }
    std::error_code ec;
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            result.error = "cannot create the folder " + folder.string() + ": " + ec.message();
            return result;
        }
    }
    const std::filesystem::path temporary = TemporaryPath(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        result.error = Describe("cannot create", temporary, errno);
        return result;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            result.error = Describe("cannot write", temporary, n < 0 ? errno : EIO);
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (result.Ok() && ::fsync(fd) != 0) result.error = Describe("cannot flush", temporary, errno);
    if (::close(fd) != 0 && result.Ok()) result.error = Describe("cannot close", temporary, errno);
    if (result.Ok() && ::rename(temporary.c_str(), path.c_str()) != 0) result.error = Describe("cannot replace", path, errno);
    if (!result.Ok()) {
        ::unlink(temporary.c_str());
        return result;
    }
    SyncFolder(folder);
    return result;
}

FileResult AtomicFile::Write(const std::filesystem::path& path, std::string_view text)
{
    return Write(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool AtomicFile::KeepAside(const std::filesystem::path& path, std::filesystem::path* aside)
{
    std::filesystem::path target = path;
    target += ".damaged";
    if (aside) *aside = target;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::filesystem::rename(path, target, ec);
    if (ec) return false;
    SyncFolder(path.parent_path());
    return true;
}

FileReadResult AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes)
{
    FileReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        result.error = Describe("cannot open", path, errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = "cannot read " + path.string() + ": not a regular file";
        ::close(fd);
        return result;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        result.error = "cannot read " + path.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == result.bytes.size()) {
            // The file may have grown since fstat; read on, still within the cap.
            if (got >= maxBytes) break;
            result.bytes.resize(std::min(maxBytes, got + 4096));
        }
        const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = Describe("cannot read", path, errno);
            result.bytes.clear();
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (result.Ok()) result.bytes.resize(got);
    return result;
}

} // namespace Engine
