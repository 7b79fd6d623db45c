/*
 * Checks a typed key-value store that is read when it is constructed and written back to its file
 * on each change. The tests usually write through one instance and read through another made on
 * the same path, so that what they see comes from disk and not from memory. The rest cover
 * trouble: unreadable content, paths that can't be written and leftovers of interrupted writes.
 * Log output, write faults and failure notices are static, process-wide state, so tests that use
 * them set them up first and put the log and the fault back afterwards.
 */
#include "engine/io/Preferences.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/WriteFailureNotice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Engine::Preferences;

namespace {

// Gives an empty folder named after the process id and the test, so that test processes running at
// the same time don't share files. Leftovers under the same name are cleared first; the caller
// removes the folder at the end.
std::filesystem::path Fresh(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() / ("halvek-prefs-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(Preferences, EveryChangeIsOnDiskAtOnce)
{
    const auto dir = Fresh("disk");
    {
        Preferences prefs(dir / Preferences::kFileName);
        prefs.SetString("Setting.Language", "ChineseSimplified");
        prefs.SetInt("AntiAddictionLimitPass", 1);
        prefs.SetFloat("Setting.MusicVolume", 0.2f);
        prefs.SetInt("Setting.MusicMuted", 1);
        // Set and then deleted, to show that a deletion reaches the file as well as a new value
        // does.
        prefs.DeleteKey("Setting.MusicMuted");
        // No Save() and no destructor work: the file must already hold all of it.
        Preferences reread(dir / Preferences::kFileName);
        EXPECT_EQ(reread.GetString("Setting.Language"), "ChineseSimplified");
        EXPECT_EQ(reread.GetInt("AntiAddictionLimitPass"), 1);
        // The default of 1 differs from the stored value, so a lost key can't pass. The comparison
        // is exact: 0.2f must come back from the file as the same float.
        EXPECT_EQ(reread.GetFloat("Setting.MusicVolume", 1.f), 0.2f);
        EXPECT_FALSE(reread.HasKey("Setting.MusicMuted"));
    }
    // A new instance loads what the first one left, and deleting everything must also be on disk
    // at once, as the temporary reader below shows.
    Preferences prefs(dir / Preferences::kFileName);
    prefs.DeleteAll();
    EXPECT_FALSE(Preferences(dir / Preferences::kFileName).HasKey("Setting.Language"));
    std::filesystem::remove_all(dir);
}

// Works in memory, without a file. Values aren't converted between types: an int isn't read as a
// float, nor the text "5" as a number. The defaults differ from the stored values, so a silent
// conversion would be noticed.
TEST(Preferences, AKeyReadAsAnotherTypeGivesTheDefault)
{
    Preferences prefs;
    prefs.SetInt("count", 3);
    prefs.SetFloat("volume", 1.f);
    prefs.SetString("name", "5");
    EXPECT_EQ(prefs.GetFloat("count", -1.f), -1.f);
    EXPECT_EQ(prefs.GetInt("volume", -1), -1);
    EXPECT_EQ(prefs.GetInt("name", -1), -1);
    EXPECT_EQ(prefs.GetString("count", "none"), "none");
    EXPECT_EQ(prefs.GetFloat("volume"), 1.f);
    EXPECT_EQ(prefs.GetInt("missing", 7), 7);
    EXPECT_TRUE(prefs.HasKey("name"));
}

TEST(Preferences, ADamagedFileIsKeptAsideNotOverwritten)
{
    const auto dir = Fresh("damaged");
    const auto file = dir / Preferences::kFileName;
    // Cut off after a readable first pair. The store must not salvage "a" from it but start empty.
    ASSERT_TRUE(Engine::AtomicFile::Write(file, "{ \"a\": 1, broken").ok());
    // The error is expected, so it is kept off the console; the capture still receives it.
    Engine::Log::SetStderrEnabled(false);
    Engine::LogCapture capture;
    Preferences prefs(file);
    Engine::Log::SetStderrEnabled(true);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "kept aside"));
    EXPECT_FALSE(prefs.HasKey("a"));
    // This change writes a new file at the original path. Had the damaged one not been moved away
    // first, its content would be lost here.
    prefs.SetInt("b", 2);
    const auto aside = Engine::AtomicFile::Read(dir / "prefs.json.damaged", 1000);
    ASSERT_TRUE(aside.ok());
    EXPECT_EQ(std::string(aside.value().begin(), aside.value().end()), "{ \"a\": 1, broken");
    EXPECT_EQ(Preferences(file).GetInt("b"), 2);
    std::filesystem::remove_all(dir);
}

TEST(Preferences, AFailedWriteIsLoggedAndTheValueStaysInMemory)
{
    const auto dir = Fresh("fail");
    // A regular file stands where the path needs a folder, so the write fails for every user, root
    // included.
    ASSERT_TRUE(Engine::AtomicFile::Write(dir / "data", "a file where the data folder should be").ok());
    Engine::Log::SetStderrEnabled(false);
    Engine::LogCapture capture;
    Preferences prefs(dir / "data" / "prefs.json");
    prefs.SetInt("a", 1);
    Engine::Log::SetStderrEnabled(true);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "preferences not saved"));
    EXPECT_EQ(prefs.GetInt("a"), 1);
    std::filesystem::remove_all(dir);
}

// A full or read-only disk: the change stays in memory, the log names the preferences file, and the
// failure is handed on to be told to the player.
TEST(Preferences, AWriteTheDiskRefusesNamesTheFileAndIsHandedOnForThePlayer)
{
    const auto dir = Fresh("refused");
    const auto file = dir / Preferences::kFileName;
    // Notices outlast a single test, so one left by an earlier test is cleared first.
    Engine::WriteFailureNotice::Reset();
    // Makes the write report a full disk without having to fill one.
    Engine::AtomicFile::SetWriteFault([](const std::filesystem::path&) { return ENOSPC; });
    Engine::Log::SetStderrEnabled(false);
    Engine::LogCapture capture;
    Preferences prefs(file);
    prefs.SetInt("AgreedPrivicay", 1);
    prefs.SetInt("Setting.Music", 0);
    Engine::Log::SetStderrEnabled(true);
    // An empty function takes the fault away again; left in place it would break the writes of the
    // tests that follow.
    Engine::AtomicFile::SetWriteFault({});
    EXPECT_EQ(prefs.GetInt("AgreedPrivicay"), 1);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "preferences not saved to " + file.string()));
    // One line for a run of failures, not one per change.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1u);
    // Hands over the failure that hasn't been told yet, with the file and the system's own words
    // for the error code.
    const auto told = Engine::WriteFailureNotice::TakeUntold();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->file, file);
    EXPECT_EQ(told->reason, "No space left on device");
    EXPECT_FALSE(std::filesystem::exists(file));
    std::filesystem::remove_all(dir);
}

TEST(Preferences, AReadOnlyDataFolderKeepsTheValuesInMemoryAndSaysWhy)
{
    const auto dir = Fresh("readonly");
    // Without write permission no file can be created in the folder. The mode is set back before
    // the cleanup, because entries can't be deleted from such a folder either.
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    // Root writes into a read-only folder anyway: nothing to see there.
    if (std::ofstream(dir / "probe")) {
        std::filesystem::remove(dir / "probe");
        ::chmod(dir.c_str(), 0755);
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "this user can write into a read-only folder";
    }
    Engine::WriteFailureNotice::Reset();
    Engine::Log::SetStderrEnabled(false);
    Engine::LogCapture capture;
    Preferences prefs(dir / Preferences::kFileName);
    prefs.SetString("k", "v");
    Engine::Log::SetStderrEnabled(true);
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(prefs.GetString("k"), "v");
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, (dir / Preferences::kFileName).string()));
    const auto told = Engine::WriteFailureNotice::TakeUntold();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->reason, "Permission denied");
    std::filesystem::remove_all(dir);
}

// A kill in the middle of a change leaves the temporary file of the write; the next start removes those
// of ended processes and keeps the preferences.
TEST(Preferences, TemporaryFilesOfWritesCutShortAreRemovedAtTheStart)
{
    const auto dir = Fresh("cut");
    // A child that ends at once supplies a process id that belonged to a real process and is now
    // free. It leaves through _exit, so it doesn't run the test program's exit handlers, and the
    // parent waits for it, since an unreaped child would still count as existing.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    ASSERT_TRUE(Engine::AtomicFile::Write(dir / Preferences::kFileName, "{\"a\": 1}").ok());
    // The names carry the writer's process id and a running number, and the id is what tells an
    // ended writer from a live one.
    for (int n : {0, 1, 2}) std::ofstream(dir / (".prefs.json.tmp-" + std::to_string(gone) + "-" + std::to_string(n))) << "{";
    Engine::Log::SetStderrEnabled(false);
    Engine::LogCapture capture;
    Preferences prefs(dir / Preferences::kFileName);
    Engine::Log::SetStderrEnabled(true);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    // Comparing the full listing shows that the three files are gone and that the cleanup spared
    // the preferences.
    EXPECT_EQ(left, std::vector<std::string>{Preferences::kFileName});
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "removed 3 temporary files"));
    std::filesystem::remove_all(dir);
}
