#include "engine/io/Preferences.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using Engine::Preferences;

namespace {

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
        prefs.DeleteKey("Setting.MusicMuted");
        // No Save() and no destructor work: the file must already hold all of it.
        Preferences reread(dir / Preferences::kFileName);
        EXPECT_EQ(reread.GetString("Setting.Language"), "ChineseSimplified");
        EXPECT_EQ(reread.GetInt("AntiAddictionLimitPass"), 1);
        EXPECT_EQ(reread.GetFloat("Setting.MusicVolume", 1.f), 0.2f);
        EXPECT_FALSE(reread.HasKey("Setting.MusicMuted"));
    }
    Preferences prefs(dir / Preferences::kFileName);
    prefs.DeleteAll();
    EXPECT_FALSE(Preferences(dir / Preferences::kFileName).HasKey("Setting.Language"));
    std::filesystem::remove_all(dir);
}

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
    ASSERT_TRUE(Engine::AtomicFile::Write(file, "{ \"a\": 1, broken").ok());
    Engine::Log::SetStderrEnabled(false);
    Engine::LogCapture capture;
    Preferences prefs(file);
    Engine::Log::SetStderrEnabled(true);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "kept aside"));
    EXPECT_FALSE(prefs.HasKey("a"));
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
