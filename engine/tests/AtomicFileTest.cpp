#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using Engine::AtomicFile;

namespace {

class TempDir {
public:
    TempDir()
    {
        path_ = std::filesystem::temp_directory_path() /
                ("halvek-atomic-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    return std::string(r.bytes.begin(), r.bytes.end());
}

} // namespace

TEST(AtomicFile, WritesReplacesAndLeavesNoTemporaryFiles)
{
    TempDir dir;
    const auto file = dir.Path() / "Save" / "Player";
    ASSERT_TRUE(AtomicFile::Write(file, "a long first version").Ok());
    ASSERT_TRUE(AtomicFile::Write(file, "short").Ok());
    EXPECT_EQ(Slurp(file), "short");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "Save"), {}), 1);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndReportsWhy)
{
    TempDir dir;
    const auto file = dir.Path() / "prefs.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old").Ok());

    // A folder where the file should be: the rename fails after the data was written.
    const auto blocked = dir.Path() / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    const auto overFolder = AtomicFile::Write(blocked, "new");
    EXPECT_FALSE(overFolder.Ok());
    EXPECT_NE(overFolder.error.find("cannot replace"), std::string::npos) << overFolder.error;
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));

    // A file where a folder should be.
    const auto underFile = AtomicFile::Write(file / "child", "new");
    EXPECT_FALSE(underFile.Ok());
    EXPECT_EQ(Slurp(file), "old");
    EXPECT_EQ(dir.Entries(), 2u); // prefs.json and blocked: no temporary file left behind
}

TEST(AtomicFile, ReadTellsAMissingFileFromAnUnreadableOne)
{
    TempDir dir;
    const auto missing = AtomicFile::Read(dir.Path() / "nothing", 100);
    EXPECT_FALSE(missing.Ok());
    EXPECT_TRUE(missing.missing);

    ASSERT_TRUE(AtomicFile::Write(dir.Path() / "big", std::string(200, 'x')).Ok());
    const auto tooBig = AtomicFile::Read(dir.Path() / "big", 100);
    EXPECT_FALSE(tooBig.Ok());
    EXPECT_FALSE(tooBig.missing);
    EXPECT_NE(tooBig.error.find("larger than 100 bytes"), std::string::npos);

    const auto folder = AtomicFile::Read(dir.Path(), 100);
    EXPECT_FALSE(folder.Ok());
    EXPECT_FALSE(folder.missing);
}

TEST(AtomicFile, KeepAsideMovesADamagedFileOverAnOlderCopy)
{
    TempDir dir;
    const auto file = dir.Path() / "GeneralInfo";
    ASSERT_TRUE(AtomicFile::Write(dir.Path() / "GeneralInfo.damaged", "older damage").Ok());
    ASSERT_TRUE(AtomicFile::Write(file, "damaged").Ok());
    std::filesystem::path aside;
    EXPECT_TRUE(AtomicFile::KeepAside(file, &aside));
    EXPECT_EQ(aside, dir.Path() / "GeneralInfo.damaged");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Slurp(aside), "damaged");
    EXPECT_FALSE(AtomicFile::KeepAside(file));
}
