#include "engine/launch/LaunchOptions.h"

#include <gtest/gtest.h>

using Engine::ParseLaunchOptions;

TEST(LaunchOptions, ReadsEveryOption)
{
    auto parse = ParseLaunchOptions({"--headless", "--frames", "10", "--screenshot", "shot.png", "--data-dir", "d",
                                     "--content", "c", "--settings", "s.json", "--check-content"});
    ASSERT_TRUE(parse.Ok()) << parse.error;
    const auto& o = parse.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(o.dataDir, std::filesystem::path("d"));
    EXPECT_EQ(o.contentDir, std::filesystem::path("c"));
    EXPECT_EQ(o.settingsFile, std::filesystem::path("s.json"));
    EXPECT_TRUE(o.checkContent);
    EXPECT_EQ(Engine::ResolveSettingsFile(o, "data"), std::filesystem::path("s.json"));
}

TEST(LaunchOptions, RefusesBadCommandLinesWithAClearReason)
{
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "0"}, "positive whole number"},
        {{"--frames", "ten"}, "positive whole number"},
        {{"--frames", "5x"}, "positive whole number"},
        {{"--data-dir"}, "needs a value"},
        {{"--screenshot", ""}, "needs a value"},
    };
    for (const Case& c : cases) {
        auto parse = ParseLaunchOptions(c.args);
        EXPECT_FALSE(parse.Ok()) << c.args[0];
        EXPECT_NE(parse.error.find(c.reason), std::string::npos) << parse.error;
    }
}

TEST(LaunchOptions, DataFolderFollowsTheDesktopConvention)
{
    Engine::LaunchOptions o;
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(Engine::ResolveDataDir(o), std::filesystem::path("/tmp/xdg/halvek"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/pilgrim", 1);
    EXPECT_EQ(Engine::ResolveDataDir(o), std::filesystem::path("/home/pilgrim/.local/share/halvek"));
    o.dataDir = "/elsewhere";
    EXPECT_EQ(Engine::ResolveDataDir(o), std::filesystem::path("/elsewhere"));
    EXPECT_EQ(Engine::ResolveSettingsFile(o, "/elsewhere"), std::filesystem::path("/elsewhere/settings.json"));
}
