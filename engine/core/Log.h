#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The engine's log: every line goes to stderr and, once a file is opened, to the log file in the data
// folder, where each line starts with the time it was written (UTC, to the millisecond):
//   2026-05-04T09:15:02.041Z [info] Halvek started
// Every write to the file is checked: once one fails (a full disk) the file keeps what it got, says
// so on stderr, and the lines from then on go to stderr even where stderr is silenced.
// Safe to call from any thread.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Starts a new log file. The previous run's file is kept beside it under PreviousFile(path) (one
    // generation: the run before that is dropped). False when the new file cannot be opened.
    static bool OpenFile(const std::filesystem::path& path);
    // Where OpenFile keeps the previous log: log.txt -> log.prev.txt.
    static std::filesystem::path PreviousFile(const std::filesystem::path& path);
    static void CloseFile();

    // Tests and tools may silence stderr; the file and captures still receive every line.
    static void SetStderrEnabled(bool enabled);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records every line logged while it is alive (captures nest; each sees every line).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Record(LogLevel level, std::string_view text);

    std::vector<LogLine> lines_;
};

} // namespace Engine
