/*
 * Checks that file names resolve to paths below the data folder, that names which would lead out
 * of it give no path at all, and that preparing the folder makes it private to its owner. Nothing
 * is created on disk until Prepare() is called.
 */
#include "engine/io/DataFolder.h"

#include "engine/launch/LaunchOptions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using Engine::DataFolder;

TEST(DataFolder, NamesFilesInsideItAndRefusesNamesThatLeaveIt)
{
    const DataFolder data("/home/pilgrim/.local/share/halvek");
    EXPECT_EQ(data.File("Save/Player"), std::filesystem::path("/home/pilgrim/.local/share/halvek/Save/Player"));
    EXPECT_EQ(data.PreferencesFile(), std::filesystem::path("/home/pilgrim/.local/share/halvek/prefs.json"));
    // Save/../../x starts inside but climbs one level more than it went down. The backslash is
    // refused although it is an ordinary character in a file name on Linux.
    for (const char* bad : {"", "/etc/passwd", "../outside", "Save/../../x", "Save\\Player"}) {
        EXPECT_FALSE(data.File(bad)) << bad;
    }
    // The explicit length of 6 keeps the zero byte and the x; without it the view would end at
    // Save.
    EXPECT_FALSE(data.File(std::string_view("Save\0x", 6)));
}

TEST(DataFolder, PrepareCreatesAPrivateFolderFromTheLaunchOptions)
{
    Engine::LaunchOptions options;
    // The parent does not exist either, so Prepare() has to create both levels.
    options.dataDir = std::filesystem::temp_directory_path() / ("halvek-data-" + std::to_string(::getpid())) / "inner";
    std::filesystem::remove_all(options.dataDir->parent_path());
    const DataFolder data = DataFolder::FromLaunchOptions(options);
    ASSERT_TRUE(data.Prepare().ok());
    struct stat info {};
    ASSERT_EQ(::stat(data.Root().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: all for the owner, none for
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(data.Prepare().ok());
    std::filesystem::remove_all(options.dataDir->parent_path());
}
