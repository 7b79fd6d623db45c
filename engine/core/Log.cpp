#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>

namespace Engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool toStderr = true;
    std::vector<LogCapture*> captures;
};

LogState& State()
{
    static LogState state;
    return state;
}

// "2026-05-04T09:15:02.041Z": the file's line stamp.
void WriteStamp(std::ostream& out)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    out << text;
}

} // namespace

const char* LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view message)
{
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message)
{
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message)
{
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.toStderr) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (state.file.is_open()) {
        WriteStamp(state.file);
        state.file << " [" << LogLevelName(level) << "] " << message << '\n';
        state.file.flush();
    }
    for (LogCapture* capture : state.captures) {
        capture->Record(level, message);
    }
}

bool Log::OpenFile(const std::filesystem::path& path)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
    state.file.clear();
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::rename(path, PreviousFile(path), ec);
    state.file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    return state.file.is_open();
}

std::filesystem::path Log::PreviousFile(const std::filesystem::path& path)
{
    std::filesystem::path previous = path;
    previous.replace_filename(path.stem().string() + ".prev" + path.extension().string());
    return previous;
}

void Log::CloseFile()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
}

void Log::SetStderrEnabled(bool enabled)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.toStderr = enabled;
}

LogCapture::LogCapture()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

void LogCapture::Record(LogLevel level, std::string_view text)
{
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const
{
    std::lock_guard lock(State().mutex);
    return lines_;
}

bool LogCapture::Contains(std::string_view text) const
{
    std::lock_guard lock(State().mutex);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const
{
    std::lock_guard lock(State().mutex);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.level == level && line.text.find(text) != std::string::npos; });
}

std::size_t LogCapture::Count(LogLevel level) const
{
    std::lock_guard lock(State().mutex);
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.level == level; }));
}

void LogCapture::Clear()
{
    std::lock_guard lock(State().mutex);
    lines_.clear();
}

} // namespace Engine
