#include "engine/io/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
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

struct FaultState {
    std::mutex mutex;
    std::shared_ptr<const AtomicFile::WriteFault> fault;
};

FaultState& Faults()
{
    static FaultState state;
    return state;
}

int FaultFor(const std::filesystem::path& target)
{
    std::shared_ptr<const AtomicFile::WriteFault> fault;
    {
        std::lock_guard lock(Faults().mutex);
        fault = Faults().fault;
    }
    return fault && *fault ? (*fault)(target) : 0;
}

// Writes and flushes a new file that must not exist yet; `target` is the file the bytes are meant for.
Result<void> WriteNew(const std::filesystem::path& temporary, std::span<const std::uint8_t> bytes,
                      const std::filesystem::path& target)
{
    const int fault = FaultFor(target);
    if (fault != 0 && fault != ENOSPC) return Fail(Describe("cannot create", temporary, fault));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(Describe("cannot create", temporary, errno));
    std::string error;
    std::size_t written = 0;
    // A full disk takes some of the bytes before it refuses the rest.
    const std::size_t room = fault == ENOSPC ? bytes.size() / 2 : bytes.size();
    while (written < bytes.size()) {
        if (written >= room) {
            error = Describe("cannot write", temporary, ENOSPC);
            break;
        }
        const ssize_t n = ::write(fd, bytes.data() + written, room - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Describe("cannot write", temporary, n < 0 ? errno : EIO);
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (error.empty() && ::fsync(fd) != 0) error = Describe("cannot flush", temporary, errno);
    if (::close(fd) != 0 && error.empty()) error = Describe("cannot close", temporary, errno);
    if (error.empty()) return {};
    ::unlink(temporary.c_str());
    return Fail(std::move(error));
}

// The name of the n-th kept copy: <path><suffix>, then <path><suffix>.2, .3, ...
std::filesystem::path KeptName(const std::filesystem::path& path, std::string_view suffix, int n)
{
    std::filesystem::path name = path;
    name += std::string(suffix);
    if (n > 1) {
        // Appended piece by piece: GCC 12 at -O2 takes `"." + std::to_string(n)` for an overlapping
        // copy (-Wrestrict), a false alarm; see CMakeLists.txt.
        name += ".";
        name += std::to_string(n);
    }
    return name;
}

constexpr int kMaxKeptCopies = 1000;
constexpr std::size_t kMaxComparedBytes = 64u << 20;

bool SameBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes)
{
    const auto read = AtomicFile::Read(file, kMaxComparedBytes);
    return read.ok() && read.value().size() == bytes.size() && std::equal(bytes.begin(), bytes.end(), read.value().begin());
}

// Gives `from` the new name `to` without ever replacing an entry called `to`. EEXIST when it is taken.
int LinkNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, bool keepFrom)
{
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (!keepFrom) ::unlink(from.c_str());
        return 0;
    }
    const int err = errno;
    if (err == EEXIST || keepFrom) return err;
    // A folder without hard links (or a FIFO on some systems): a rename once the name was found free.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

void AtomicFile::SetWriteFault(WriteFault fault)
{
    auto shared = fault ? std::make_shared<const WriteFault>(std::move(fault)) : nullptr;
    std::lock_guard lock(Faults().mutex);
    Faults().fault = std::move(shared);
}

void AtomicFile::SyncFolder(const std::filesystem::path& folder)
{
    // The rename is durable only once the folder's entry is on the disk too.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Result<void> AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool syncFolder)
{
    if (path.filename().empty()) return Fail("cannot write " + path.string() + ": no file name");
    std::error_code ec;
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) return Fail("cannot create the folder " + folder.string() + ": " + ec.message());
    }
    const std::filesystem::path temporary = TemporaryPath(path);
    Result<void> result = WriteNew(temporary, bytes, path);
    if (!result.ok()) return result;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        result = Fail(Describe("cannot replace", path, errno));
        ::unlink(temporary.c_str());
        return result;
    }
    if (syncFolder) SyncFolder(folder);
    return result;
}

Result<void> AtomicFile::Write(const std::filesystem::path& path, std::string_view text)
{
    return Write(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool AtomicFile::KeepAside(const std::filesystem::path& path, std::string_view suffix, std::filesystem::path* aside)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    // Only a regular file's bytes are compared; reading anything else could block.
    std::vector<std::uint8_t> bytes;
    bool compare = false;
    if (S_ISREG(info.st_mode)) {
        auto read = Read(path, kMaxComparedBytes);
        compare = read.ok();
        if (compare) bytes = std::move(read).value();
    }
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        const std::filesystem::path target = KeptName(path, suffix, n);
        struct stat taken {};
        if (::lstat(target.c_str(), &taken) == 0) {
            if (compare && S_ISREG(taken.st_mode) && SameBytes(target, bytes)) {
                // The same damaged bytes are kept already: out of the way is enough.
                if (::unlink(path.c_str()) != 0) return false;
                if (aside) *aside = target;
                SyncFolder(path.parent_path());
                return true;
            }
            continue;
        }
        const int err = LinkNoReplace(path, target, /*keepFrom=*/false);
        if (err == EEXIST) continue;
        if (err != 0) return false;
        if (aside) *aside = target;
        SyncFolder(path.parent_path());
        return true;
    }
    return false;
}

bool AtomicFile::KeepCopy(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string_view suffix,
                          std::filesystem::path* aside)
{
    std::filesystem::path temporary;
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        const std::filesystem::path target = KeptName(path, suffix, n);
        struct stat taken {};
        if (::lstat(target.c_str(), &taken) == 0) {
            if (S_ISREG(taken.st_mode) && SameBytes(target, bytes)) {
                if (!temporary.empty()) ::unlink(temporary.c_str());
                if (aside) *aside = target;
                return true;
            }
            continue;
        }
        if (temporary.empty()) {
            temporary = TemporaryPath(path);
            if (!WriteNew(temporary, bytes, target).ok()) return false;
        }
        const int err = LinkNoReplace(temporary, target, /*keepFrom=*/true);
        if (err == EEXIST) continue;
        ::unlink(temporary.c_str());
        if (err != 0) {
            // No hard links here: the copy itself, written whole under the free name.
            if (!WriteNew(target, bytes, target).ok()) return false;
        }
        if (aside) *aside = target;
        SyncFolder(path.parent_path());
        return true;
    }
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return false;
}

bool AtomicFile::IsTemporaryName(std::string_view name)
{
    if (name.size() < 2 || name.front() != '.') return false;
    const std::size_t at = name.rfind(".tmp-");
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view tail = name.substr(at + 5); // <pid>-<counter>
    const std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == tail.size()) return false;
    const auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1));
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder)
{
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!IsTemporaryName(name)) continue;
        const std::size_t at = name.rfind(".tmp-") + 5;
        const long pid = std::strtol(name.c_str() + at, nullptr, 10);
        // A process that runs still may be writing; one that took over a killed process's number keeps
        // its files only until they are ten minutes old, which no write in flight ever is.
        bool stale = pid <= 0 || pid > 0x7FFFFFFF || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        std::error_code timeError;
        const auto written = entry.last_write_time(timeError);
        if (!stale && !timeError && now - written > std::chrono::minutes(10)) stale = true;
        if (!stale) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

Result<std::vector<std::uint8_t>, FileReadError> AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes)
{
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer (it has no effect on a regular
    // file); fstat then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        return Fail(FileReadError{Describe("cannot open", path, err), err == ENOENT, std::strerror(err)});
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(FileReadError{"cannot read " + path.string() + ": not a regular file", false, "not a regular file"});
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        const std::string reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return Fail(FileReadError{"cannot read " + path.string() + ": " + reason, false, reason});
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // The file may have grown since fstat (or a kernel file says 0); read on, and one byte past
            // the cap is a refusal.
            bytes.resize(got >= maxBytes ? got + 1 : std::min(maxBytes, got + 4096));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return Fail(FileReadError{Describe("cannot read", path, err), false, std::strerror(err)});
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > maxBytes) {
            ::close(fd);
            const std::string reason = "larger than " + std::to_string(maxBytes) + " bytes";
            return Fail(FileReadError{"cannot read " + path.string() + ": " + reason, false, reason});
        }
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

} // namespace Engine
