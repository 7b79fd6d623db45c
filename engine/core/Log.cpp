#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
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

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.toStderr) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (state.file.is_open()) {
        state.file << '[' << LogLevelName(level) << "] " << message << '\n';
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
    state.file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    return state.file.is_open();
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
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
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
