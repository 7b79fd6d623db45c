/*
 * Drives the logger through its static calls and checks where a line ends up: in the captures
 * alive at that moment, in the open log file, or on stderr. The stderr switch and the open file
 * belong to the whole process, so the tests that mute stderr switch it back on and those that open
 * a file close it again. File tests work in a temp directory named after the process id and delete
 * it at the end. The last test adds two helpers that change process-wide state, one redirecting
 * descriptor 2 and one lowering the file size limit, so the order in which they start and end
 * matters.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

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
    // Fatal on purpose: the indexing below would read past the end if a line were missing.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "Open BeginPage");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "界面已经被打开"));
    // The text was logged, but as an error, so asking for it at Info must not match.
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
    // The inner capture is gone by now; logging must no longer reach it, while the outer one still
    // gets the line.
    Log::Info("outer only");
    Log::SetStderrEnabled(true);
    // "both" and "outer only": the inner capture did not take its line away from the outer one.
    EXPECT_EQ(outer.Lines().size(), 2u);
}

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, the same
// as an empty file, so callers find out through their own text checks.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the program: opens the log, writes its lines, closes it.
void LogRun(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
    ASSERT_TRUE(Log::OpenFile(path));
    Log::SetStderrEnabled(false);
    for (const std::string& line : lines) Log::Info(line);
    Log::SetStderrEnabled(true);
    Log::CloseFile();
}

} // namespace

TEST(Log, FileLinesCarryTheTimeAndTheLevel)
{
    const auto dir = std::filesystem::temp_directory_path() / ("halvek-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(Log::OpenFile(dir / "log.txt"));
    Log::SetStderrEnabled(false);
    Log::Info("first");
    Log::Error("存档签名不正确");
    Log::SetStderrEnabled(true);
    Log::CloseFile();

    std::istringstream lines(ReadAll(dir / "log.txt"));
    // Date, T, time with exactly three digits of milliseconds, then Z and one space. The space
    // belongs to the match, so what is left starts right at the level's bracket.
    const std::regex stamp(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z )");
    std::vector<std::string> rest;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, stamp)) << line;
        // The suffix points into line, which the next getline overwrites; storing it as a string
        // makes the copy in time.
        rest.push_back(m.suffix());
    }
    EXPECT_EQ(rest, (std::vector<std::string>{"[info] first", "[error] 存档签名不正确"}));
    std::filesystem::remove_all(dir);
}

// Each start keeps the run before it as log.prev.txt; the one before that is gone.
TEST(Log, OpeningKeepsThePreviousRunsLogBesideIt)
{
    const auto dir = std::filesystem::temp_directory_path() / ("halvek-log-rotate-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, since the check after the
    // first run needs a directory with no old log.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto log = dir / "log.txt";
    EXPECT_EQ(Log::PreviousFile(log), dir / "log.prev.txt");

    LogRun(log, {"run one"});
    EXPECT_FALSE(std::filesystem::exists(dir / "log.prev.txt"));
    LogRun(log, {"run two"});
    // After this run log.txt holds run three and log.prev.txt run two; run one was pushed out when
    // run two took its place.
    LogRun(log, {"run three"});

    const std::string current = ReadAll(log);
    const std::string previous = ReadAll(dir / "log.prev.txt");
    EXPECT_NE(current.find("run three"), std::string::npos) << current;
    EXPECT_EQ(current.find("run two"), std::string::npos) << current;
    EXPECT_NE(previous.find("run two"), std::string::npos) << previous;
    EXPECT_EQ(previous.find("run one"), std::string::npos) << previous;
    std::filesystem::remove_all(dir);
}

namespace {

// What reaches stderr while it is alive.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        if (::pipe(pipe_) != 0) return;
        // Keeps a second descriptor for the real stderr, so that Stop can put it back after
        // descriptor 2 has been pointed at the pipe.
        saved_ = ::dup(2);
        ::dup2(pipe_[1], 2);
    }
    // Puts stderr back and returns what was written meanwhile. Descriptor 2 and pipe_[1] both hold
    // the write end, and both must let go of it before the read loop, which otherwise would wait
    // for an end of file that never comes. Nothing reads the pipe earlier, so the captured text
    // has to fit in the pipe's buffer. Call it once.
    std::string Stop()
    {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        ::close(pipe_[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipe_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        ::close(pipe_[0]);
        return text;
    }

private:
    int pipe_[2] = {-1, -1};
    int saved_ = -1;
};

// The disk holds no more than the file has now, as a full disk would (the process's file size limit
// stands in for it), until the object goes.
class FullDisk {
public:
    explicit FullDisk(const std::filesystem::path& file)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write fails with EFBIG instead and the logger gets to see the error.
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops to the file's present size. The hard limit stays, because an
        // unprivileged process could not raise it again in the destructor.
        const rlimit full{static_cast<rlim_t>(std::filesystem::file_size(file)), old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // Comes after the limit is back, so no write can meet the low limit with the signal's
        // default action in force.
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit old_{};
    void (*signal_)(int) = nullptr;
};

} // namespace

// A disk that fills while the game runs: the file keeps every line it took, stderr says why the file
// stops, and the lines from then on reach stderr, those meant for the file alone too.
TEST(Log, AFileTheDiskStopsTakingKeepsItsLinesAndTheRestGoesToStderr)
{
    const auto dir = std::filesystem::temp_directory_path() / ("halvek-log-full-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "log.txt";
    ASSERT_TRUE(Log::OpenFile(file));
    // With stderr off, these lines are meant for the file alone, which makes their later arrival
    // on stderr meaningful.
    Log::SetStderrEnabled(false);
    Log::Info("before the disk filled");
    StderrCapture captured;
    {
        // The limit applies to regular files and not to pipes, so the stderr capture goes on
        // working while the log file can no longer grow.
        FullDisk full(file);
        Log::Info("after the disk filled");
        Log::Error("存档写入失败");
    }
    // The limit is lifted here, yet the line must still go to stderr: a file that failed once is
    // not taken up again.
    Log::Info("room again, but the file stays as it was");
    const std::string err = captured.Stop();
    Log::SetStderrEnabled(true);
    Log::CloseFile();

    const std::string kept = ReadAll(file);
    EXPECT_NE(kept.find("[info] before the disk filled\n"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("after"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("room again"), std::string::npos) << kept;
    // The reason is the system's text for EFBIG, the error the size limit produces.
    EXPECT_NE(err.find("the log file " + file.string() + " cannot be written (File too large)"), std::string::npos) << err;
    for (const char* line : {"[info] after the disk filled", "[error] 存档写入失败", "[info] room again"})
        EXPECT_NE(err.find(line), std::string::npos) << line << " in " << err;
    // This line went into the file while that still worked and stderr was off, so it must not show
    // up twice.
    EXPECT_EQ(err.find("before the disk filled"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}
