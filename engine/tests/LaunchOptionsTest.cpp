/*
 * Checks the path from the command line to the settings: arguments are parsed into options, the
 * options and the environment give the data folder, and the options and that folder give the
 * settings file. Parsing and loading report failure through an error text in their result, and the
 * tests match the part of it that gives the reason. The settings test works in a temporary folder
 * of its own, filled with the kinds of file the loader has to tell apart.
 */
#include "engine/launch/LaunchOptions.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using Engine::ParseLaunchOptions;

TEST(LaunchOptions, ReadsEveryOption)
{
    auto parse = ParseLaunchOptions({"--headless", "--frames", "10", "--screenshot", "shot.png", "--data-dir", "d", "--content",
                                     "c", "--settings", "s.json", "--check-content", "--developer"});
    ASSERT_TRUE(parse.Ok()) << parse.error;
    const auto& o = parse.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(o.dataDir, std::filesystem::path("d"));
    EXPECT_EQ(o.contentDir, std::filesystem::path("c"));
    EXPECT_EQ(o.settingsFile, std::filesystem::path("s.json"));
    EXPECT_TRUE(o.checkContent);
    EXPECT_TRUE(o.developer);
    EXPECT_FALSE(ParseLaunchOptions({}).options.developer);
    EXPECT_EQ(Engine::ResolveSettingsFile(o, "data"), std::filesystem::path("s.json"));
    EXPECT_EQ(ParseLaunchOptions({"--script", "walk.txt"}).options.script, std::filesystem::path("walk.txt"));
    // The largest 32-bit unsigned value, 2^32 - 1; one more is refused in the next test.
    EXPECT_EQ(ParseLaunchOptions({"--seed", "4294967295"}).options.seed, 4294967295u);
    EXPECT_EQ(ParseLaunchOptions({"--seed", "0"}).options.seed, 0u);
    // A seed of 0 is a real choice, so leaving the option out gives an empty value rather than 0.
    EXPECT_FALSE(ParseLaunchOptions({}).options.seed);
}

TEST(LaunchOptions, RefusesBadCommandLinesWithAClearReason)
{
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // Reasons are matched as parts of the message. The values 5x and 7s check that a number must
    // be one to its last character, not just start like one.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "0"}, "positive whole number"},
        {{"--frames", "ten"}, "positive whole number"},
        {{"--frames", "5x"}, "positive whole number"},
        {{"--data-dir"}, "needs a value"},
        {{"--screenshot", ""}, "needs a value"},
        {{"--script"}, "needs a value"},
        {{"--script", "walk.txt", "--frames", "10"}, "cannot be used together"},
        {{"--seed"}, "needs a value"},
        {{"--seed", "-1"}, "whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "whole number from 0 to 4294967295"},
        {{"--seed", "7s"}, "whole number from 0 to 4294967295"},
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
    // XDG_DATA_HOME wins while it is set, so it has to go before the fallback under HOME can be
    // seen.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/pilgrim", 1);
    EXPECT_EQ(Engine::ResolveDataDir(o), std::filesystem::path("/home/pilgrim/.local/share/halvek"));
    o.dataDir = "/elsewhere";
    EXPECT_EQ(Engine::ResolveDataDir(o), std::filesystem::path("/elsewhere"));
    EXPECT_EQ(Engine::ResolveSettingsFile(o, "/elsewhere"), std::filesystem::path("/elsewhere/settings.json"));
}

// The settings the game runs with come from --settings FILE, else <data>/settings.json; a file that
// cannot be had is an error naming the file and the reason, except a default file that is simply absent.
TEST(LaunchOptions, SettingsComeFromTheNamedFileOrSayWhyNot)
{
    // The process id keeps runs at the same time apart, and remove_all clears what an earlier run
    // with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("halvek-launch-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "a-folder");
    // The host is nested here but written as one dotted key in the default files; Get("smtp.host")
    // finds it in both forms.
    std::ofstream(dir / "good.json") << R"({"smtp": {"host": "mail.example"}})";
    std::ofstream(dir / "broken.json") << "{\n  \"smtp\": \n";
    std::ofstream(dir / "list.json") << "[1, 2]";
    // Outside files that must be refused at once, never read whole or waited on.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    std::ofstream(dir / "huge.json").close();
    std::filesystem::resize_file(dir / "huge.json", 100u << 20); // sparse
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += "{\"a\":";
    deep += "1" + std::string(10000, '}');

    struct Case {
        std::optional<std::string> named; // --settings, relative to dir
        const char* defaultText;          // <data>/settings.json, when not null
        std::string error;                // empty: read; else a part of the error
        std::string smtpHost;
    };
    const Case cases[] = {
        {"good.json", nullptr, "", "mail.example"},
        {"good.json", R"({"smtp.host": "default.example"})", "", "mail.example"},
        {std::nullopt, R"({"smtp.host": "default.example"})", "", "default.example"},
        {std::nullopt, nullptr, "", ""},
        {"missing.json", nullptr, "missing.json: no such file", ""},
        {"a-folder", nullptr, "a-folder: it is a folder", ""},
        {"broken.json", nullptr, "broken.json: not valid JSON (line 3)", ""},
        {"list.json", nullptr, "list.json: the settings must be one JSON object", ""},
        {std::nullopt, "{oops", "settings.json: not valid JSON (line 1)", ""},
        {"fifo.json", nullptr, "fifo.json: not a regular file", ""},
        {"/dev/zero", nullptr, "/dev/zero: not a regular file", ""},
        {"huge.json", nullptr, "huge.json: larger than 4194304 bytes", ""},
        {std::nullopt, deep.c_str(), "settings.json: nested too deeply (more than 256 levels", ""},
    };
    Engine::Log::SetStderrEnabled(false);
    for (const Case& c : cases) {
        // Each case starts without a default file, so one written for the case before cannot be
        // read by mistake.
        std::filesystem::remove(dir / "data" / "settings.json");
        if (c.defaultText) std::ofstream(dir / "data" / "settings.json") << c.defaultText;
        Engine::LaunchOptions o;
        // An absolute right side replaces the left one, so /dev/zero stays as it is while
        // good.json lands in dir.
        if (c.named) o.settingsFile = dir / *c.named;
        const Engine::LaunchSettings got = Engine::LoadLaunchSettings(o, dir / "data");
        const std::string label = c.named.value_or("(default)");
        if (c.error.empty()) {
            EXPECT_TRUE(got.Ok()) << label << ": " << got.error;
        } else {
            EXPECT_FALSE(got.Ok()) << label;
            EXPECT_NE(got.error.find("cannot read the settings file"), std::string::npos) << got.error;
            EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
        }
        // This runs for the error cases too: a failed load must leave the host empty, not half
        // read.
        EXPECT_EQ(got.settings.Get("smtp.host"), c.smtpHost) << label;
    }
    Engine::Log::SetStderrEnabled(true);
    std::filesystem::remove_all(dir);
}
