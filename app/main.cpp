// The halvek executable: reads the launcher's options, opens the window (or runs headless), starts the
// game through its composition root (app/GameRoot) and drives the frame loop until the window closes,
// the game asks to quit or the requested number of frames has run; with --script, the script's steps
// drive the frames instead, through the tests' UI driver.
//
// Exit codes: 0 done; 1 the last frame could not be written; 2 the command line, the content folder, the
// data folder, the local settings or the script could not be used (nothing was played); 3 a step of the
// script could not be done.

#include "app/GameContentChecks.h"
#include "app/GameRoot.h"
#include "data/mgr/RandomSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/App.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/SdlInput.h"
#include "engine/io/JsonFile.h"
#include "engine/launch/LaunchOptions.h"
#include "engine/platform/WindowPacing.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FontLocator.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/testing/UiDriver.h"
#include "engine/testing/UiScript.h"
#include "engine/ui/UiSystem.h"
#include "framework/build/BuildConfiguration.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kFixedDt = 1.0 / 60.0;

std::atomic<bool> g_quitRequested{false};

void OnSignal(int)
{
    g_quitRequested = true;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "halvek: %s\n", message.c_str());
    return 2;
}

// Says it once on stderr, as the launcher, and keeps it in the log file.
void Report(const std::string& message)
{
    Engine::Log::SetStderrEnabled(false);
    Engine::Log::Error(message);
    Engine::Log::SetStderrEnabled(true);
    std::fprintf(stderr, "halvek: %s\n", message.c_str());
}

// The version of the content pack's build configuration, "?" when it cannot be read (the framework
// reports that itself once it loads the resource).
std::string PackVersion(const std::filesystem::path& contentDir)
{
    namespace Build = CorvaleBuild::Runtime;
    const auto file = contentDir / "Resources" / (std::string(Build::BuildConfiguration::kResource) + ".json");
    const Engine::JsonFile json = Engine::JsonFile::Load(file, file.string());
    if (!json.Ok() || !json.root.is_object()) return "?";
    std::vector<Engine::DataError> errors;
    return Build::BuildConfiguration::FromJson(json.root, file.string(), errors).VersionCode();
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
    // Before the game registers its panels: a player's build registers no developer panel.
    if (options.developer) Engine::Build::OverrideDeveloper(true);

    std::error_code ec;
    const fs::path contentDir = Engine::ResolveContentDir(options);
    if (!fs::is_directory(contentDir, ec)) return Fail("content folder not found: " + contentDir.string());
    if (options.checkContent) {
        Halvek::RegisterGameContentChecks();
        const int errors = Engine::RunContentCheck(contentDir, std::cout);
        return errors == 0 ? 0 : 1;
    }

    // The script is read whole before anything starts: a line that cannot be read plays nothing.
    Engine::Testing::UiScript script;
    if (options.script) {
        script = Engine::Testing::LoadUiScript(*options.script);
        if (!script.Ok()) {
            for (const std::string& line : script.DescribeErrors()) std::fprintf(stderr, "halvek: %s\n", line.c_str());
            return 2;
        }
    }

    const fs::path dataDir = Engine::ResolveDataDir(options);
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir, ec)) return Fail("cannot create the data folder " + dataDir.string());
    // The previous run's log is kept as log.prev.txt; the first line says what runs on which files.
    if (!Engine::Log::OpenFile(dataDir / "log.txt")) Engine::Log::Warning("cannot write the log file in " + dataDir.string());
    Engine::Log::Info("Halvek " + PackVersion(contentDir) + ", data folder " + fs::absolute(dataDir, ec).string() + ", content " +
                      contentDir.string());

    // What the reader logs goes to the file only; a refusal is said once below.
    Engine::Log::SetStderrEnabled(false);
    Engine::LaunchSettings settings = Engine::LoadLaunchSettings(options, dataDir);
    Engine::Log::SetStderrEnabled(true);
    if (!settings.Ok()) {
        Report(settings.error);
        Engine::Log::CloseFile();
        return 2;
    }
    if (settings.settings.Loaded())
        Engine::Log::Info("local settings read from " + settings.file.string() + " (" + std::to_string(settings.settings.Size()) +
                          " keys)");

    // One seed for every random source of the game, said in the log so that a run can be played again
    // with --seed; a script's is fixed, so that it plays alike each time.
    const std::uint32_t seed = options.seed ? *options.seed
        : options.script                    ? Engine::Testing::kUiScriptSeed
                                            : Engine::Random::TimeSeed();
    Halvek::Mgr::GameRandom::SeedRun(seed);
    Engine::Log::Info("random seed " + std::to_string(seed));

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
    // One font for the window and for every offscreen picture (the script's screenshots too).
    if (font) Engine::FontLibrary::Instance().SetFontPath(*font);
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
                else if (Engine::EventSystem* events = Engine::EventSystem::Current())
                    Engine::FeedSdlEvent(event, *events, screen->Sdl());
            }
        });
    }
    Engine::UiSystem ui(app, headless ? nullptr : screen.get());
    root = std::make_unique<Halvek::GameRoot>(app, contentDir, dataDir, std::move(settings.settings), headless);

    int exitCode = 0;
    if (options.script) {
        // The script's steps run the frames, on the fixed clock (a window's vsync paces them).
        Engine::Testing::UiDriver driver(app, ui, static_cast<float>(kFixedDt));
        Engine::Log::Info("playing the script " + script.source + " (" + std::to_string(script.steps.size()) + " steps)");
        const auto run = Engine::Testing::RunUiScript(script, driver, [&] { return g_quitRequested || root->QuitRequested(); });
        if (run.outcome == Engine::Testing::UiScriptRun::Outcome::Failed) {
            Report(script.Describe(run.failure));
            exitCode = 3;
        } else {
            Engine::Log::Info(run.outcome == Engine::Testing::UiScriptRun::Outcome::Done ? "script done"
                                                                                         : "script stopped by a quit request");
        }
    }

    long frame = 0;
    std::optional<Engine::WindowPacer> pacer;
    if (!headless) pacer.emplace(window, screen->Sdl());
    while (!options.script && !g_quitRequested && !root->QuitRequested() && (!options.frames || frame < *options.frames)) {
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

    if (options.screenshot) {
        auto canvas = Engine::Renderer::Offscreen();
        bool written = false;
        if (canvas) {
            ui.DrawTo(*canvas);
            written = canvas->SavePng(*options.screenshot);
        }
        if (!written) {
            Engine::Log::Error("cannot write the screenshot " + options.screenshot->string());
            if (exitCode == 0) exitCode = 1;
        }
    }

    root.reset();
    // The app and its sound outlive this scope; the mixer closes (and its probe ends) while SDL still runs.
    if (Engine::AudioSystem* audio = Engine::AudioSystem::Find()) audio->CloseDevice();
    screen.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    Engine::Log::Info("Halvek stopped");
    Engine::Log::CloseFile();
    return exitCode;
}
