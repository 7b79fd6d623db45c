/*
 * Sets up an app in a throwaway data folder and advances it by a fixed frame time, so simulated
 * time depends on the number of steps and not on the machine's speed. The constructor routes
 * logging before it creates the app, and the destructor undoes this in reverse. The waiting
 * methods share one pattern: test the predicate, step, and test once more at the limit, leaving
 * the reason for a failure in lastFailure_.
 */
#include "engine/testing/Harness.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace Engine::Testing {

namespace {

std::filesystem::path MakeTempDataDir()
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "halvek-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temporary data folder under " + base.string());
    return std::filesystem::path(buffer.data());
}

} // namespace

Harness::Harness(HarnessOptions options)
    : contentDir_(options.contentDir.empty() ? std::filesystem::path(HALVEK_DEFAULT_CONTENT_DIR) : options.contentDir),
      dataDir_(MakeTempDataDir()), dt_(options.dt > 0.f ? options.dt : 1.f / 60.f), echoLog_(options.echoLog)
{
    log_ = std::make_unique<LogCapture>();
    if (!echoLog_) Log::SetStderrEnabled(false);
    Log::OpenFile(dataDir_ / "log.txt");
    if (!std::filesystem::is_directory(contentDir_)) Log::Error("content folder not found: " + contentDir_.string());
    app_ = std::make_unique<App>();
}

Harness::~Harness()
{
    // The app goes first, while the log file and the capture can still take lines from its
    // shutdown; the file is closed before its folder is removed.
    app_.reset();
    Log::CloseFile();
    if (!echoLog_) Log::SetStderrEnabled(true);
    log_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void Harness::StepFrames(int frames)
{
    for (int i = 0; i < frames; ++i) app_->Step(dt_);
}

void Harness::StepSeconds(float seconds)
{
    // A hair of slack so 1 s at 1/60 s is 60 frames, not 61.
    const int frames = static_cast<int>(std::ceil(static_cast<double>(seconds) / dt_ - 1e-4));
    // A part frame rounds up: 0.025 s at 1/60 s is 1.5 frames, so 2 are run. Zero or negative
    // seconds run none.
    StepFrames(frames);
}

bool Harness::StepUntil(const std::function<bool()>& predicate, int maxFrames, const std::string& what)
{
    lastFailure_.clear();
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        app_->Step(dt_);
    }
    // Sees the effect of the last step; with maxFrames 0 this is the only check.
    if (predicate()) return true;
    lastFailure_ = what + " did not hold after " + std::to_string(maxFrames) + " frames";
    Log::Error(lastFailure_);
    return false;
}

bool Harness::StepUntilWithin(const std::function<bool()>& predicate, std::chrono::milliseconds timeout,
                              const std::string& what)
{
    lastFailure_.clear();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The deadline is tested only between frames, so a slow step can overrun it.
    while (std::chrono::steady_clock::now() < deadline) {
        if (predicate()) return true;
        app_->Step(dt_);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (predicate()) return true;
    lastFailure_ = what + " did not hold within " + std::to_string(timeout.count()) + " ms";
    Log::Error(lastFailure_);
    return false;
}

} // namespace Engine::Testing
