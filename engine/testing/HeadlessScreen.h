#pragma once

#include "engine/testing/Harness.h"
#include "engine/testing/ReferenceScreenshot.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class UiSystem;
}

namespace Engine::Testing {

class UiDriver;

// What every screen test starts from: the harness on a content folder with silent audio and the
// folder's sprites, the UI drawn offscreen, and a driver whose taps go through the real dispatch.
// Whatever the test builds on top (the framework, the game's composition root) must be released before
// this; the destructor forgets the sprites so the next test loads its own.
class HeadlessScreen {
public:
    explicit HeadlessScreen(HarnessOptions options = {});
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    Harness& GetHarness() { return *harness_; }
    UiSystem& Ui() { return *ui_; }
    UiDriver& Driver() { return *driver_; }

    // Draws the screen now and compares it with the reference picture (see CompareWithReference).
    std::string CompareWithReference(const std::filesystem::path& reference, const ScreenshotTolerance& tolerance = {});

private:
    std::unique_ptr<Harness> harness_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<UiDriver> driver_;
};

} // namespace Engine::Testing
