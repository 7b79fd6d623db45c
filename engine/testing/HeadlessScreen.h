#pragma once

#include "engine/testing/Harness.h"
#include "engine/testing/ReferenceScreenshot.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;

namespace Engine {
class Renderer;
class UiSystem;
} // namespace Engine

namespace Engine::Testing {

class UiDriver;

// Where a screen test shows its UI.
enum class ScreenMode {
    FromEnvironment, // a real window when HALVEK_TEST_WINDOW is "1", else headless
    Headless,
    Window,
};

// What every screen test starts from: the harness on a content folder with silent audio and the
// folder's sprites, the UI drawn offscreen, and a driver whose taps go through the real dispatch.
// Whatever the test builds on top (the framework, the game's composition root) must be released before
// this; the destructor forgets the sprites so the next test loads its own.
//
// In a window the same test runs on a real display (a virtual X display of its own under ctest): the UI is drawn and
// presented in the window every few frames (SetPresentEvery), the window's events are pumped in every
// input phase and the driver's pointer actions arrive as mouse events through it. The clock, the data folder and the screenshots
// (offscreen, the same pictures) stay as headless. Only the driver's own mouse events are fed to the UI;
// the window's own mouse, keys and close requests are dropped, so the run does not depend on where the
// display's pointer happens to be. When no window can be opened the constructor logs why and throws:
// a test that asked for a window fails instead of quietly running headless.
class HeadlessScreen {
public:
    static constexpr const char* kWindowVariable = "HALVEK_TEST_WINDOW";
    // Whether the environment asks screen tests for a real window.
    static bool WindowRequested();

    explicit HeadlessScreen(HarnessOptions options = {}, ScreenMode mode = ScreenMode::FromEnvironment);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    Harness& GetHarness() { return *harness_; }
    UiSystem& Ui() { return *ui_; }
    UiDriver& Driver() { return *driver_; }

    bool Windowed() const { return window_ != nullptr; }
    // In a window, the UI is drawn and presented in one frame of every `frames` (at least 1). Drawing and
    // presenting a busy screen on a virtual display costs many times a headless frame (bench/
    // WindowedScreen.cpp), too much for a test of tens of thousands of frames; the default still shows
    // six pictures a second of game time.
    void SetPresentEvery(int frames) { presentEvery_ = frames < 1 ? 1 : frames; }
    static constexpr int kDefaultPresentEvery = 10;
    // The window and the renderer that draws into it; null headless.
    SDL_Window* Window() const;
    Renderer* WindowRenderer() const;

    // Draws the screen now and compares it with the reference picture (see CompareWithReference).
    std::string CompareWithReference(const std::filesystem::path& reference, const ScreenshotTolerance& tolerance = {});

private:
    struct TestWindow;
    void PumpWindow();
    void DrawWindow();

    // Declared first: a window opened before a later part of the constructor throws is closed last.
    std::unique_ptr<TestWindow> window_;
    std::unique_ptr<Harness> harness_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<UiDriver> driver_;
    int pumpHook_ = 0;
    int drawHook_ = 0;
    int presentEvery_ = kDefaultPresentEvery;
    long long frame_ = 0;
};

} // namespace Engine::Testing
