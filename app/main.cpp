// The halvek executable: reads the launcher's options, opens the window (or runs headless), starts the
// game through its composition root (app/GameRoot) and drives the frame loop until the window closes,
// the game asks to quit or the requested number of frames has run.

#include "app/GameContentChecks.h"
#include "app/GameRoot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/input/SdlInput.h"
#include "engine/launch/LaunchOptions.h"
#include "engine/platform/WindowPacing.h"
#include "engine/render/FontLocator.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr double kFixedDt = 1.0 / 60.0;

std::atomic<bool> g_quitRequested{false};

void OnSignal(int) { g_quitRequested = true; }

int Fail(const std::string& message)
{
    std::fprintf(stderr, "halvek: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    Engine::LaunchParse parse = Engine::ParseLaunchOptions(argc, argv);
    if (!parse.Ok()) {
        std::fprintf(stderr, "halvek: %s\n%s", parse.error.c_str(), Engine::LaunchUsage());
        return 2;
    }
    const Engine::LaunchOptions& options = parse.options;
    if (options.help) {
        std::fputs(Engine::LaunchUsage(), stdout);
        return 0;
    }

    std::error_code ec;
    const fs::path contentDir = Engine::ResolveContentDir(options);
    if (!fs::is_directory(contentDir, ec)) return Fail("content folder not found: " + contentDir.string());
    if (options.checkContent) {
        Halvek::RegisterGameContentChecks();
        const int errors = Engine::RunContentCheck(contentDir, std::cout);
        return errors == 0 ? 0 : 1;
    }

    const fs::path dataDir = Engine::ResolveDataDir(options);
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir, ec)) return Fail("cannot create the data folder " + dataDir.string());
    if (!Engine::Log::OpenFile(dataDir / "log.txt"))
        Engine::Log::Warning("cannot write the log file in " + dataDir.string());

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const auto font = Engine::FindCjkFont();
    if (!font) Engine::Log::Error("no CJK font found (install fonts-wqy-microhei)");

    SDL_Window* window = nullptr;
    std::unique_ptr<Engine::Renderer> screen;
    bool headless = options.headless;
    if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Engine::Log::Warning("no display: running headless");
        headless = true;
    }
    if (!headless) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Engine::Log::Warning(std::string("no display (") + SDL_GetError() + "): running headless");
            headless = true;
        } else {
            window = SDL_CreateWindow("Halvek", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (window) screen = Engine::Renderer::ForWindow(window);
            if (!screen) {
                Engine::Log::Warning(std::string("cannot open a window (") + SDL_GetError() + "): running headless");
                headless = true;
            }
        }
    }
    if (screen && font) screen->SetFontPath(*font);
    Engine::Log::Info(headless ? "Halvek started headless" : "Halvek started");

    Engine::SpriteLibrary::Instance().SetContentRoot(contentDir);
    if (headless) Engine::AudioSystem::SetUseNullDevice(true);
    Engine::App app;
    std::unique_ptr<Halvek::GameRoot> root;
    if (!headless) {
        // Added before the UI's own input hook, so that this frame's events are dispatched this frame.
        app.AddHook(Engine::FramePhase::Input, [&](float) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) g_quitRequested = true;
                else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && root)
                    root->OnApplicationFocus(true);
                else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && root)
                    root->OnApplicationFocus(false);
                else if (Engine::EventSystem* events = Engine::EventSystem::Current()) Engine::FeedSdlEvent(event, *events, screen->Sdl());
            }
        });
    }
    Engine::UiSystem ui(app, headless ? nullptr : screen.get());
    root = std::make_unique<Halvek::GameRoot>(app, contentDir, dataDir);

    long frame = 0;
    std::optional<Engine::WindowPacer> pacer;
    if (!headless) pacer.emplace(window, screen->Sdl());
    while (!g_quitRequested && !root->QuitRequested() && (!options.frames || frame < *options.frames)) {
        double dt = kFixedDt;
        if (pacer) {
            const std::optional<double> next = pacer->NextFrame(app.GetFrameSettings());
            if (!next) continue; // paused in the background
            dt = *next;
        } else if (!options.frames) {
            SDL_Delay(static_cast<Uint32>(kFixedDt * 1000)); // an endless headless run keeps real pace
        }
        app.Step(static_cast<float>(dt));
        ++frame;
    }

    int exitCode = 0;
    if (options.screenshot) {
        auto canvas = Engine::Renderer::Offscreen();
        if (!canvas) {
            exitCode = 1;
        } else {
            if (font) canvas->SetFontPath(*font);
            ui.DrawTo(*canvas);
            if (!canvas->SavePng(*options.screenshot)) exitCode = 1;
        }
    }

    root.reset();
    screen.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    Engine::Log::Info("Halvek stopped");
    Engine::Log::CloseFile();
    return exitCode;
}
