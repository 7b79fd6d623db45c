/*
 * Checks how JSON settings become dotted keys and, above all, what is said when something is
 * wrong: messages may name a key, a line or a file, but must not repeat a value, since values
 * include passwords. Text goes in through FromJson and files through Load; the tests then look at
 * the loaded flag, the error and the captured log. A missing file and a refused one are both not
 * loaded, but only the refused one carries an error.
 */
#include "engine/settings/Settings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace Engine;

namespace {

// Silences stderr for the scope of one test while the lines are still captured. The destructor
// switches it back on even when an ASSERT returns early, whatever the setting was before, so two
// of these should not be nested.
struct QuietLog {
    QuietLog() { Log::SetStderrEnabled(false); }
    ~QuietLog() { Log::SetStderrEnabled(true); }
    LogCapture capture;
};

// Looks at the captured lines whatever their level, so a leaked value is found in a warning as
// well as in an error.
bool AnyLineContains(const LogCapture& capture, const std::string& text)
{
    for (const LogLine& line : capture.Lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(Settings, FlatAndNestedKeysReadTheSameAndNumbersKeepTheirText)
{
    // Nested objects are joined with dots, so "smtp" holding "host" is read as smtp.host, just
    // like "ads.appId", which is written flat.
    Settings s = Settings::FromJson(R"({"smtp": {"host": "mail.example", "port": 2525}, "ads.appId": "A1",
                                        "publisher": {"antiAddictionCode": 1095, "flag": true}})");
    EXPECT_TRUE(s.Loaded());
    EXPECT_EQ(s.Get("smtp.host"), "mail.example");
    EXPECT_EQ(s.GetInt("smtp.port", 587), 2525);
    EXPECT_EQ(s.Get("ads.appId"), "A1");
    EXPECT_EQ(s.GetInt("publisher.antiAddictionCode", 500), 1095);
    // A JSON boolean is read back as its text, as the numbers are.
    EXPECT_EQ(s.Get("publisher.flag"), "true");
    EXPECT_EQ(s.Get("missing"), "");
    EXPECT_EQ(s.GetInt("missing", 587), 587);
}

TEST(Settings, AnEmptyValueTurnsTheFeatureOffWithOneMessageNamingOnlyTheKey)
{
    QuietLog log;
    Settings s = Settings::FromJson(R"({"smtp": {"host": "", "password": "hunter2-secret"}})");
    EXPECT_FALSE(s.Require("smtp.host", "bug-report mail"));
    // Asked twice on purpose: the count of one below shows that a repeated request does not warn
    // again.
    EXPECT_FALSE(s.Require("smtp.host", "bug-report mail"));
    EXPECT_EQ(*s.Require("smtp.password", "bug-report mail"), "hunter2-secret");

    EXPECT_EQ(log.capture.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.capture.Contains("bug-report mail is not configured (setting smtp.host is empty)"));
    EXPECT_FALSE(AnyLineContains(log.capture, "hunter2"));
}

TEST(Settings, BrokenFilesNeverEchoTheirContent)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first row's string is never closed, so parsing stops right at the password. The message
    // may give the line but not the text found there.
    const Case cases[] = {
        {"{\n  \"smtp.password\": \"topsecretvalue\n}", "not valid JSON (line 2)"},
        {"[\"topsecretvalue\"]", "must be one JSON object"},
    };
    for (const Case& c : cases) {
        QuietLog log;
        Settings s = Settings::FromJson(c.text, "settings.json");
        EXPECT_FALSE(s.Loaded()) << c.text;
        // Nothing read before the error is kept.
        EXPECT_EQ(s.Size(), 0u);
        EXPECT_NE(s.Error().find(c.expected), std::string::npos) << s.Error();
        EXPECT_FALSE(AnyLineContains(log.capture, "topsecret")) << c.text;
    }
}

TEST(Settings, LoadReadsTheFileAndAMissingFileLeavesEverythingOff)
{
    QuietLog log;
    const auto dir = std::filesystem::temp_directory_path() / ("halvek-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load opens the file.
        std::ofstream(dir / "settings.json") << R"({"publisher": {"clientId": "abc"}})";
    }
    Settings s = Settings::Load(dir / "settings.json");
    EXPECT_EQ(s.Get("publisher.clientId"), "abc");

    Settings none = Settings::Load(dir / "absent.json");
    EXPECT_FALSE(none.Loaded());
    // An absent file is an ordinary case, told apart from a broken one by its empty error.
    EXPECT_TRUE(none.Error().empty());
    EXPECT_FALSE(AnyLineContains(log.capture, "abc"));
    std::filesystem::remove_all(dir);
}

// A hostile file must not run the stack out while the keys are flattened: the file is refused by name.
TEST(Settings, AFileNestedTooDeeplyIsRefusedByName)
{
    QuietLog log;
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += "{\"a\":";
    // The braces balance, so the text is valid JSON and its depth, 10000 levels against a limit of
    // 256, is the only ground for refusing it. The path passed below only labels the error;
    // FromJson is given the text itself.
    deep += "\"topsecretvalue\"" + std::string(10000, '}');
    const Settings s = Settings::FromJson(deep, "/home/pilgrim/settings.json");
    EXPECT_FALSE(s.Loaded());
    EXPECT_EQ(s.Size(), 0u);
    EXPECT_EQ(s.Error(), "/home/pilgrim/settings.json: nested too deeply (more than 256 levels of arrays and objects)");
    EXPECT_FALSE(AnyLineContains(log.capture, "topsecret"));
}

// Load never waits on a FIFO, never reads a device, and never takes in a file far larger than settings are.
TEST(Settings, LoadRefusesAnythingButARegularFileOfSaneSize)
{
    QuietLog log;
    const auto dir = std::filesystem::temp_directory_path() / ("halvek-settings-odd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Nothing opens the writing end, so an ordinary blocking open for reading would hang the test
    // here.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    std::ofstream(dir / "huge.json").close();
    std::filesystem::resize_file(dir / "huge.json", 100u << 20); // sparse: no disk is used
    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    // /dev/zero never reaches an end, so it must be refused by its type and not by reading up to a
    // limit. The last file is 100 MiB against a limit of 4 MiB.
    const Case cases[] = {
        {dir / "fifo.json", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir / "huge.json", "larger than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        const Settings s = Settings::Load(c.file);
        EXPECT_FALSE(s.Loaded()) << c.file;
        EXPECT_EQ(s.Error(), "cannot read the settings file " + c.file.string() + ": " + c.reason);
    }
    std::filesystem::remove_all(dir);
}
