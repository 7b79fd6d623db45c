#include "engine/testing/HeadlessScreen.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace Engine::Testing {

namespace {

// The size of the game's own window (app/main.cpp): half the canvas each way.
constexpr int kWindowWidth = Renderer::kCanvasWidth / 2;
constexpr int kWindowHeight = Renderer::kCanvasHeight / 2;

[[noreturn]] void CannotOpen(const std::string& why)
{
    const std::string message = "cannot open the test window: " + why + "; run the test on a display (xvfb-run) or headless (" +
        HeadlessScreen::kWindowVariable + " unset)";
    Log::Error(message);
    throw std::runtime_error(message);
}

// Keeps every shared library loaded so far (the display's and the GL driver SDL opened for the window)
// loaded for the rest of the process. Closing the window would unload them, and their caches with them:
// the leak checker then reports those libraries' own memory, from code it can no longer name, as leaks.
// Loading them once also spares every later window of the test program a reload.
void KeepLoadedLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0] != '\0') dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
        },
        nullptr);
}

bool IsDriverMouse(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEMOTION: return e.motion.which == UiDriver::kWindowMouseId;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.which == UiDriver::kWindowMouseId;
    default: return false;
    }
}

} // namespace

// SDL video for as long as the window is open, the window, and the renderer that draws into it.
struct HeadlessScreen::TestWindow {
    bool video = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;

    TestWindow()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) CannotOpen(std::string("no display (") + SDL_GetError() + ")");
        video = true;
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "dummy" || driver == "offscreen") {
            Close();
            CannotOpen("the video driver \"" + driver + "\" shows no window (SDL_VIDEODRIVER)");
        }
        window = SDL_CreateWindow("Halvek test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
                                  SDL_WINDOW_ALLOW_HIGHDPI);
        if (window) renderer = Renderer::ForWindow(window);
        if (!renderer) {
            const std::string error = SDL_GetError();
            Close();
            CannotOpen("the window could not be opened (" + error + ")");
        }
        // The clock is fixed: frames run as fast as they are drawn, not at the display's pace.
        SDL_RenderSetVSync(renderer->Sdl(), 0);
        KeepLoadedLibraries();
    }
    ~TestWindow() { Close(); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    void Close()
    {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video = false;
    }
};

bool HeadlessScreen::WindowRequested()
{
    const char* value = std::getenv(kWindowVariable);
    return value && std::string_view(value) == "1";
}

HeadlessScreen::HeadlessScreen(HarnessOptions options, ScreenMode mode)
{
    if (mode == ScreenMode::Window || (mode == ScreenMode::FromEnvironment && WindowRequested()))
        window_ = std::make_unique<TestWindow>();
    AudioSystem::SetUseNullDevice(true);
    harness_ = std::make_unique<Harness>(std::move(options));
    SpriteLibrary::Instance().SetContentRoot(harness_->ContentDir());
    // Before the UI's own input hook, so that a frame's window events are dispatched in that frame.
    if (window_) pumpHook_ = harness_->GetApp().AddHook(FramePhase::Input, [this](float) { PumpWindow(); });
    ui_ = std::make_unique<UiSystem>(harness_->GetApp());
    driver_ = std::make_unique<UiDriver>(harness_->GetApp(), *ui_, harness_->Dt());
    if (window_) {
        drawHook_ = harness_->GetApp().AddHook(FramePhase::Draw, [this](float) { DrawWindow(); });
        driver_->PointThroughWindow(window_->window, window_->renderer->Sdl());
        Log::Info("screen test in a window (" + std::string(SDL_GetCurrentVideoDriver()) + ")");
    }
}

HeadlessScreen::~HeadlessScreen()
{
    if (pumpHook_ != 0) harness_->GetApp().RemoveHook(pumpHook_);
    if (drawHook_ != 0) harness_->GetApp().RemoveHook(drawHook_);
    driver_.reset();
    ui_.reset();
    harness_.reset();
    SpriteLibrary::Instance().Clear();
    window_.reset();
}

SDL_Window* HeadlessScreen::Window() const
{
    return window_ ? window_->window : nullptr;
}

Renderer* HeadlessScreen::WindowRenderer() const
{
    return window_ ? window_->renderer.get() : nullptr;
}

void HeadlessScreen::PumpWindow()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (IsDriverMouse(event)) FeedSdlEvent(event, ui_->Events(), window_->renderer->Sdl());
    }
}

void HeadlessScreen::DrawWindow()
{
    if (frame_++ % presentEvery_ != 0) return;
    ui_->DrawTo(*window_->renderer);
    window_->renderer->Present();
}

std::string HeadlessScreen::CompareWithReference(const std::filesystem::path& reference, const ScreenshotTolerance& tolerance)
{
    auto picture = Renderer::Offscreen();
    if (!picture) return "no offscreen canvas";
    ui_->DrawTo(*picture);
    return Testing::CompareWithReference(*picture, reference, tolerance);
}

} // namespace Engine::Testing
