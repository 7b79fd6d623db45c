#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Engine::AtomicFile;

namespace {

class TempDir {
public:
    TempDir()
    {
        path_ = std::filesystem::temp_directory_path() /
            ("halvek-atomic-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }
    std::size_t Entries() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path_), {}));
    }

private:
    std::filesystem::path path_;
};

std::string Slurp(const std::filesystem::path& p)
{
    auto r = AtomicFile::Read(p, 1 << 20);
    if (!r.ok()) return {};
    return std::string(r.value().begin(), r.value().end());
}

} // namespace

TEST(AtomicFile, WritesReplacesAndLeavesNoTemporaryFiles)
{
    TempDir dir;
    const auto file = dir.Path() / "Save" / "Player";
    ASSERT_TRUE(AtomicFile::Write(file, "a long first version").ok());
    ASSERT_TRUE(AtomicFile::Write(file, "short").ok());
    EXPECT_EQ(Slurp(file), "short");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "Save"), {}), 1);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndReportsWhy)
{
    TempDir dir;
    const auto file = dir.Path() / "prefs.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old").ok());

    // A folder where the file should be: the rename fails after the data was written.
    const auto blocked = dir.Path() / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    const auto overFolder = AtomicFile::Write(blocked, "new");
    EXPECT_FALSE(overFolder.ok());
    EXPECT_NE(overFolder.error().find("cannot replace"), std::string::npos) << overFolder.error();
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));

    // A file where a folder should be.
    const auto underFile = AtomicFile::Write(file / "child", "new");
    EXPECT_FALSE(underFile.ok());
    EXPECT_EQ(Slurp(file), "old");
    EXPECT_EQ(dir.Entries(), 2u); // prefs.json and blocked: no temporary file left behind
}

TEST(AtomicFile, ReadTellsAMissingFileFromAnUnreadableOne)
{
    TempDir dir;
    const auto missing = AtomicFile::Read(dir.Path() / "nothing", 100);
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().missing);

    ASSERT_TRUE(AtomicFile::Write(dir.Path() / "big", std::string(200, 'x')).ok());
    const auto tooBig = AtomicFile::Read(dir.Path() / "big", 100);
    EXPECT_FALSE(tooBig.ok());
    EXPECT_FALSE(tooBig.error().missing);
    EXPECT_NE(tooBig.error().message.find("larger than 100 bytes"), std::string::npos);

    const auto folder = AtomicFile::Read(dir.Path(), 100);
    EXPECT_FALSE(folder.ok());
    EXPECT_FALSE(folder.error().missing);
}

// A file whose size says little (a kernel file says 0, a file still being written grows) is read up to the
// cap, and one byte past it is a refusal, never a cut copy handed back as the whole file.
TEST(AtomicFile, AFileLongerThanItsSizeSaidIsStillRefusedPastTheCap)
{
    const auto maps = AtomicFile::Read("/proc/self/maps", 100);
    ASSERT_FALSE(maps.ok());
    EXPECT_EQ(maps.error().reason, "larger than 100 bytes");
    const auto whole = AtomicFile::Read("/proc/self/maps", 64u << 20);
    ASSERT_TRUE(whole.ok()) << whole.error().message;
    EXPECT_GT(whole.value().size(), 100u);
}

// One policy for every kept copy: the first under <name><suffix>, the next ones numbered, an earlier copy
// never replaced, and the same bytes never kept twice.
TEST(AtomicFile, KeptCopiesAreNumberedAndNeverReplaced)
{
    TempDir dir;
    const auto file = dir.Path() / "GeneralInfo";
    std::filesystem::path aside;
    for (const char* damage : {"first damage", "second damage", "third damage"}) {
        ASSERT_TRUE(AtomicFile::Write(file, damage).ok());
        EXPECT_TRUE(AtomicFile::KeepAside(file, ".damaged", &aside));
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(aside, dir.Path() / "GeneralInfo.damaged.3");
    EXPECT_EQ(Slurp(dir.Path() / "GeneralInfo.damaged"), "first damage");
    EXPECT_EQ(Slurp(dir.Path() / "GeneralInfo.damaged.2"), "second damage");
    EXPECT_EQ(Slurp(dir.Path() / "GeneralInfo.damaged.3"), "third damage");
    // The same damage again: out of the way, and no fourth copy.
    ASSERT_TRUE(AtomicFile::Write(file, "second damage").ok());
    EXPECT_TRUE(AtomicFile::KeepAside(file, ".damaged", &aside));
    EXPECT_EQ(aside, dir.Path() / "GeneralInfo.damaged.2");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(AtomicFile::KeepAside(file));

    // A copy leaves the file in place; the same bytes are not copied twice.
    ASSERT_TRUE(AtomicFile::Write(file, "old version").ok());
    const std::string bytes = "old version";
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(AtomicFile::KeepCopy(file, span, ".old", &aside));
    EXPECT_TRUE(AtomicFile::KeepCopy(file, span, ".old", &aside));
    EXPECT_EQ(aside, dir.Path() / "GeneralInfo.old");
    const std::string other = "another old version";
    EXPECT_TRUE(AtomicFile::KeepCopy(file, {reinterpret_cast<const std::uint8_t*>(other.data()), other.size()}, ".old", &aside));
    EXPECT_EQ(aside, dir.Path() / "GeneralInfo.old.2");
    EXPECT_EQ(Slurp(dir.Path() / "GeneralInfo.old"), "old version");
    EXPECT_EQ(Slurp(file), "old version");
    EXPECT_EQ(dir.Entries(), 6u); // the file, three damaged copies, two old ones: no temporary left
}

TEST(AtomicFile, AFifoIsRefusedWithoutBlockingAndCanBeMovedAside)
{
    TempDir dir;
    const auto fifo = dir.Path() / "Player";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto read = AtomicFile::Read(fifo, 1 << 20); // would hang forever in a blocking open
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(read.error().missing);
    EXPECT_NE(read.error().message.find("not a regular file"), std::string::npos);
    std::filesystem::path aside;
    EXPECT_TRUE(AtomicFile::KeepAside(fifo, ".damaged", &aside));
    EXPECT_TRUE(std::filesystem::is_fifo(aside));
    EXPECT_TRUE(AtomicFile::Write(fifo, "a save").ok());
    EXPECT_EQ(Slurp(fifo), "a save");
}

TEST(AtomicFile, StaleTemporariesOfCutWritesAreRemoved)
{
    TempDir dir;
    // A process that has ended: fork one and reap it, so its number is free.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(gone, &status, 0), gone);
    const std::string dead = ".Player.tmp-" + std::to_string(gone) + "-3";
    const std::string alive = ".Player.tmp-" + std::to_string(::getpid()) + "-9";
    const std::string oldAlive = ".GeneralInfo.tmp-" + std::to_string(::getpid()) + "-10";
    for (const std::string& name :
         {dead, alive, oldAlive, std::string(".tmp-1-2"), std::string("Player.tmp-1-1"), std::string("Player")}) {
        ASSERT_TRUE(AtomicFile::Write(dir.Path() / name, "x").ok());
    }
    std::filesystem::last_write_time(dir.Path() / oldAlive,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir.Path()), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / dead));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / oldAlive));
    for (const std::string& kept : {alive, std::string(".tmp-1-2"), std::string("Player.tmp-1-1"), std::string("Player")}) {
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / kept)) << kept;
    }
}

// A folder standing where a save belongs goes aside whole, under the damaged name, with what it holds.
TEST(AtomicFile, AFolderAtTheNameIsMovedAsideWithWhatItHolds)
{
    TempDir dir;
    const auto file = dir.Path() / "Player";
    std::filesystem::create_directories(file / "inside");
    std::filesystem::path aside;
    EXPECT_TRUE(AtomicFile::KeepAside(file, ".damaged", &aside));
    EXPECT_EQ(aside, dir.Path() / "Player.damaged");
    EXPECT_TRUE(std::filesystem::is_directory(aside / "inside"));
    ASSERT_TRUE(AtomicFile::Write(file, "a save").ok());
    EXPECT_EQ(Slurp(file), "a save");
}

// The tests' stand-in for a failing disk: each refusal comes back with its reason, the old file stays
// and no temporary file is left.
TEST(AtomicFile, AnInjectedDiskFaultFailsTheWriteAsTheDiskWould)
{
    TempDir dir;
    const auto file = dir.Path() / "prefs.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old").ok());
    struct Case {
        int error;
        const char* said;
    };
    for (const Case& c : {Case{ENOSPC, "cannot write"}, Case{EROFS, "cannot create"}, Case{EACCES, "cannot create"}}) {
        SCOPED_TRACE(c.error);
        AtomicFile::SetWriteFault([&](const std::filesystem::path& target) { return target == file ? c.error : 0; });
        const auto written = AtomicFile::Write(file, std::string(64, 'n'));
        const auto other = AtomicFile::Write(dir.Path() / "other", "x");
        AtomicFile::SetWriteFault({});
        ASSERT_FALSE(written.ok());
        EXPECT_NE(written.error().find(c.said), std::string::npos) << written.error();
        EXPECT_NE(written.error().find(std::strerror(c.error)), std::string::npos) << written.error();
        EXPECT_TRUE(other.ok());
        EXPECT_EQ(Slurp(file), "old");
        EXPECT_EQ(dir.Entries(), 2u);
    }
}
