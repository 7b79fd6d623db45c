#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using Engine::Log;
using Engine::LogCapture;
using Engine::LogLevel;

TEST(Log, EachLevelReachesCapturesWithItsLevel)
{
    Log::SetStderrEnabled(false);
    LogCapture capture;
    Log::Info("Open BeginPage");
    Log::Warning("界面已经被打开");
    Log::Error("存档签名不正确");
    Log::SetStderrEnabled(true);

    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "Open BeginPage");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "界面已经被打开"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "存档签名不正确"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(Log, NestedCapturesEachSeeEveryLineAndStopWhenGone)
{
    Log::SetStderrEnabled(false);
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("both");
        EXPECT_TRUE(inner.Contains("both"));
    }
    Log::Info("outer only");
    Log::SetStderrEnabled(true);
    EXPECT_EQ(outer.Lines().size(), 2u);
}

TEST(Log, LinesAreWrittenToTheLogFileWithTheirLevel)
{
    auto path = std::filesystem::temp_directory_path() / "halvek-log-test.txt";
    ASSERT_TRUE(Log::OpenFile(path));
    Log::SetStderrEnabled(false);
    Log::Info("first");
    Log::Error("second");
    Log::SetStderrEnabled(true);
    Log::CloseFile();

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[info] first\n[error] second\n");
    std::filesystem::remove(path);
}
