#pragma once

#include "engine/core/App.h"
#include "engine/core/Log.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Engine::Testing {

struct HarnessOptions {
    // The content folder; empty means the default pack beside the sources.
    std::filesystem::path contentDir;
    // The fixed frame time every step uses, in unscaled seconds.
    float dt = 1.f / 60.f;
    // Echo log lines to stderr as well as capturing them.
    bool echoLog = false;
};

// Runs an app headless for a test: a content folder (the default pack or a fixture), a fresh data folder
// that is removed afterwards, fixed-dt stepping and a capture of every log line. The UI driver
// (engine/testing/UiDriver.h) builds on it to click, drag and type by path.
class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    App& GetApp() { return *app_; }
    World& GetWorld() { return app_->GetWorld(); }
    const std::filesystem::path& ContentDir() const { return contentDir_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    float Dt() const { return dt_; }

    void StepFrames(int frames);
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    // Steps until the predicate holds (checked before each frame and after the last); false, with the
    // reason in the log and in LastFailure(), when it still does not hold after `maxFrames` frames.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 600, const std::string& what = "the condition");
    // The same for work on another thread (an HTTP request, a worker), which takes wall time rather than
    // frames: steps a frame and yields a millisecond until the predicate holds or `timeout` has passed.
    bool StepUntilWithin(const std::function<bool()>& predicate, std::chrono::milliseconds timeout,
                         const std::string& what = "the condition");
    const std::string& LastFailure() const { return lastFailure_; }

    LogCapture& Log() { return *log_; }

private:
    std::filesystem::path contentDir_;
    std::filesystem::path dataDir_;
    float dt_;
    bool echoLog_;
    std::string lastFailure_;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<App> app_;
};

} // namespace Engine::Testing
