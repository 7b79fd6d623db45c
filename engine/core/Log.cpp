/*
 * Sends each message to up to three places: stderr, a log file and the live captures. One
 * process-wide state holds them all, and its mutex is held for the whole of a write, so threads'
 * lines reach the file and captures in one order. When the file fails, lines turn to stderr until
 * the file is closed or another is opened. Captures add themselves to the state when built and
 * leave it when destroyed, and their readers share the same mutex.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace Engine {

namespace {

// The mutex guards the fields here and also the lines stored inside each capture.
struct LogState {
    std::mutex mutex;
    // Negative means no file is open.
    int file = -1;
    std::filesystem::path filePath;
    // Set once a write to the file failed (a full disk): the file keeps what it got, and every line
    // from then on goes to stderr, silenced or not.
    bool fileFailed = false;
    bool toStderr = true;
    // Not owned: each capture removes its own pointer in its destructor.
    std::vector<LogCapture*> captures;
};

// A function-local static is built on first use, and only once even with several threads, so
// logging works during the start-up of other static objects too.
LogState& State()
{
    static LogState state;
    return state;
}

// "2026-05-04T09:15:02.041Z": the file's line stamp.
std::string Stamp()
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
    return text;
}

// The whole line, or the error number of the write that failed.
int WriteAll(int fd, const std::string& line)
{
    std::size_t written = 0;
    while (written < line.size()) {
        // A write may take only part of the line. If 60 of 100 bytes go out, the next round offers
        // the other 40 from offset 60.
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        // A signal interrupted the call before it wrote anything, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // No progress and no errno: EIO stands in, so the loop cannot spin forever and the caller
        // still gets a non-zero error.
        if (n == 0) return EIO;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// The caller must already hold the mutex. Clearing the failure flag gives the next file a fresh
// start and puts stderr back under its own setting.
void CloseLocked(LogState& state)
{
    if (state.file >= 0) ::close(state.file);
    state.file = -1;
    state.fileFailed = false;
}

} // namespace

const char* LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    // Reached only by a value cast from outside the enum.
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
    bool printed = false;
    // Prints the message at most once per call. With stderr silenced, the first use is skipped and
    // a failed file write then prints the line, so it is not lost; with stderr on, the second use
    // does nothing.
    const auto print = [&] {
        if (printed) return;
        // A string_view need not end in a null byte, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
        printed = true;
    };
    if (state.toStderr || state.fileFailed) print();
    if (state.file >= 0 && !state.fileFailed) {
        std::string line = Stamp();
        line += " [";
        line += LogLevelName(level);
        line += "] ";
        line += message;
        line += '\n';
        if (const int err = WriteAll(state.file, line); err != 0) {
            state.fileFailed = true;
            std::fprintf(stderr, "halvek: the log file %s cannot be written (%s); the log goes on on stderr\n",
                         state.filePath.c_str(), std::strerror(err));
            print();
        }
    }
    // Runs with the mutex held, so Record must neither lock it again nor log.
    for (LogCapture* capture : state.captures) {
        capture->Record(level, message);
    }
}

bool Log::OpenFile(const std::filesystem::path& path)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Ends the use of the earlier file before anything is renamed, and clears its failure flag.
    CloseLocked(state);
    std::error_code ec;
    // Only a regular file is moved aside, so a first run or a device path goes straight to the
    // open. The rename replaces an older previous file, and the error code form keeps a failure
    // from throwing.
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::rename(path, PreviousFile(path), ec);
    // Append mode puts each write at the file's current end, and close-on-exec keeps the
    // descriptor out of programs started later.
    state.file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    state.filePath = path;
    return state.file >= 0;
}

std::filesystem::path Log::PreviousFile(const std::filesystem::path& path)
{
    std::filesystem::path previous = path;
    // Puts the mark before the extension: "logs/game.log" becomes "logs/game.prev.log" in the same
    // folder.
    previous.replace_filename(path.stem().string() + ".prev" + path.extension().string());
    return previous;
}

void Log::CloseFile()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    CloseLocked(state);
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
    // Waits for a write in progress, so Write cannot call Record on a capture that is gone.
    std::erase(state.captures, this);
}

// Takes no lock because Write already holds the mutex, and std::mutex cannot be locked twice by
// one thread. The text is copied, as the view may not outlive the call.
void LogCapture::Record(LogLevel level, std::string_view text)
{
    lines_.push_back({level, std::string(text)});
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<LogLine> LogCapture::Lines() const
{
    std::lock_guard lock(State().mutex);
    return lines_;
}

// A case-sensitive substring search within single lines; an empty text matches as soon as one line
// is stored.
bool LogCapture::Contains(std::string_view text) const
{
    std::lock_guard lock(State().mutex);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text.find(text) != std::string::npos; });
}

// Level and text must match on the same line, not on two different ones.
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

// Drops the stored lines only; the capture stays registered and goes on recording.
void LogCapture::Clear()
{
    std::lock_guard lock(State().mutex);
    lines_.clear();
}

} // namespace Engine
