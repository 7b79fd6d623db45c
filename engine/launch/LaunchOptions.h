#pragma once

#include "engine/settings/Settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The desktop launcher's options. The game itself takes none; these only say where things live and
// how the window runs.
struct LaunchOptions {
    bool headless = false;
    std::optional<long> frames; // run this many frames, then quit
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::filesystem::path> settingsFile;
    std::optional<std::filesystem::path> script; // UI steps to play (engine/testing/UiScript.h)
    std::optional<std::uint32_t> seed;           // the run's random seed (Engine::Random::SeedRun)
    bool checkContent = false;
    bool developer = false; // a release build with the developer tools (Engine::Build::IsDeveloper)
    bool help = false;
};

struct LaunchParse {
    LaunchOptions options;
    std::string error; // empty when the command line was understood
    bool Ok() const { return error.empty(); }
};

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args);
LaunchParse ParseLaunchOptions(int argc, char** argv);

const char* LaunchUsage();

// Where the app keeps its private files: --data-dir, else $XDG_DATA_HOME/halvek, else
// ~/.local/share/halvek.
std::filesystem::path ResolveDataDir(const LaunchOptions& options);

// The content folder: --content, else ./content when it exists, else the pack beside the sources.
std::filesystem::path ResolveContentDir(const LaunchOptions& options);

// The local settings file: --settings, else <data>/settings.json.
std::filesystem::path ResolveSettingsFile(const LaunchOptions& options, const std::filesystem::path& dataDir);

struct LaunchSettings {
    Settings settings;
    std::filesystem::path file;
    // Empty when the settings could be had; otherwise names the file and says why it cannot be read.
    std::string error;
    bool Ok() const { return error.empty(); }
};

// Reads the local settings the game runs with. A file named by --settings must exist and read as
// settings; the default file may be absent (every feature that needs a setting stays off), but when it is
// there it must read too. A file that cannot be read is an error, never an empty set of settings.
LaunchSettings LoadLaunchSettings(const LaunchOptions& options, const std::filesystem::path& dataDir);

} // namespace Engine
