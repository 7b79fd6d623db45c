/*
 * Turns the command line into options, and the options into the paths and settings the program
 * starts with. ParseLaunchOptions stops at the first argument it cannot use and leaves the reason
 * in error, so callers check Ok() before they use the options. Each Resolve function puts the
 * matching option first and then falls back to the environment, the working directory or a
 * default. LoadLaunchSettings takes the data folder as already resolved, since the default
 * settings file lies in it.
 */
#include "engine/launch/LaunchOptions.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace Engine {

const char* LaunchUsage()
{
    return "usage: halvek [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] [--content DIR]\n"
           "              [--settings FILE] [--script FILE] [--seed N] [--developer] [--check-content]\n"
           "              [--help]\n"
           "  --headless       run without a window\n"
           "  --frames N       run N frames, then quit\n"
           "  --screenshot F   write a PNG of the last frame drawn to F\n"
           "  --data-dir DIR   keep saves, preferences and the log in DIR\n"
           "  --content DIR    play the content pack in DIR\n"
           "  --settings FILE  read hosts, accounts and keys from FILE\n"
           "  --script FILE    play the UI steps in FILE (see content/FORMAT.md), then quit\n"
           "  --seed N         start the game's randomness from seed N (0 to 4294967295)\n"
           "  --developer      with the developer tools (the panel on F12), as a developer build has them\n"
           "  --check-content  validate the content pack and exit\n";
}

// Walks the arguments once from left to right. When an option is repeated the last one wins, and
// after an error the options read before it stay set in the result.
LaunchParse ParseLaunchOptions(const std::vector<std::string>& args)
{
    LaunchParse result;
    LaunchOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value and moves i onto it, so the loop does not read it
        // again as an option. A missing or empty value sets the error and leaves i alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                result.error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--developer") {
            o.developer = true;
        } else if (arg == "--check-content") {
            o.checkContent = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            if (!value(v)) return result;
            long n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The whole text must be read as the number: "12x" stops at the x and is refused, and
            // "-5" parses but fails n <= 0.
            if (ec != std::errc() || end != v.data() + v.size() || n <= 0) {
                result.error = "--frames needs a positive whole number, not '" + v + "'";
                return result;
            }
            o.frames = n;
        } else if (arg == "--screenshot") {
            if (!value(v)) return result;
            o.screenshot = v;
        } else if (arg == "--data-dir") {
            if (!value(v)) return result;
            o.dataDir = v;
        } else if (arg == "--content") {
            if (!value(v)) return result;
            o.contentDir = v;
        } else if (arg == "--settings") {
            if (!value(v)) return result;
            o.settingsFile = v;
        } else if (arg == "--script") {
            if (!value(v)) return result;
            o.script = v;
        } else if (arg == "--seed") {
            if (!value(v)) return result;
            std::uint32_t seed = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            // Parsing into an unsigned 32-bit type sets the range: "-1" is no number here and
            // 4294967296 is out of range, while 0 is accepted.
            if (ec != std::errc() || end != v.data() + v.size()) {
                result.error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return result;
            }
            o.seed = seed;
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    // Tested after the loop so that the order of the two options does not matter.
    if (o.script && o.frames)
        result.error = "--script and --frames cannot be used together: the script decides how long the game runs";
    return result;
}

LaunchParse ParseLaunchOptions(int argc, char** argv)
{
    std::vector<std::string> args;
    // argv[0] is by convention the program's own name, so the options start at 1.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseLaunchOptions(args);
}

std::filesystem::path ResolveDataDir(const LaunchOptions& options)
{
    if (options.dataDir) return *options.dataDir;
    // A variable that is set but empty counts as unset; otherwise the folder would become the
    // relative path "halvek".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "halvek";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local" / "share" / "halvek";
    return std::filesystem::current_path() / ".halvek";
}

std::filesystem::path ResolveContentDir(const LaunchOptions& options)
{
    if (options.contentDir) return *options.contentDir;
    std::error_code ec;
    // Made absolute so that a later change of working directory does not move it. The error_code
    // overload keeps a failed check from throwing, and the fallback below is used.
    if (std::filesystem::is_directory("content", ec)) return std::filesystem::absolute("content", ec);
#ifdef HALVEK_DEFAULT_CONTENT_DIR
    return HALVEK_DEFAULT_CONTENT_DIR;
#else
    return "content";
#endif
}

std::filesystem::path ResolveSettingsFile(const LaunchOptions& options, const std::filesystem::path& dataDir)
{
    if (options.settingsFile) return *options.settingsFile;
    return dataDir / "settings.json";
}

} // namespace Engine

namespace Engine {

LaunchSettings LoadLaunchSettings(const LaunchOptions& options, const std::filesystem::path& dataDir)
{
    LaunchSettings result;
    result.file = ResolveSettingsFile(options, dataDir);
    const std::string name = result.file.string();
    std::error_code ec;
    const auto status = std::filesystem::status(result.file, ec);
    // Only a missing file is settled here: an error if --settings named it, otherwise normal, with
    // default settings and Ok() true. Other status failures go on to the read below.
    if (status.type() == std::filesystem::file_type::not_found) {
        if (options.settingsFile) result.error = "cannot read the settings file " + name + ": no such file";
        else Log::Info("no settings file at " + name + ": online features are off");
        return result;
    }
    if (std::filesystem::is_directory(status)) {
        result.error = "cannot read the settings file " + name + ": it is a folder";
        return result;
    }
    // Never blocks on a FIFO and never takes in a device or a huge file whole: a refusal says why.
    const auto read = AtomicFile::Read(result.file, Settings::kMaxFileBytes);
    if (!read.ok()) {
        result.error = "cannot read the settings file " + name + ": " + read.error().reason;
        return result;
    }
    // A view into the buffer that read holds, so read must stay alive until FromJson returns.
    const std::string_view text(reinterpret_cast<const char*>(read.value().data()), read.value().size());
    // Parse errors name the file and the line, never the text around it (it may be a secret).
    result.settings = Settings::FromJson(text, name);
    if (!result.settings.Loaded()) result.error = "cannot read the settings file " + result.settings.Error();
    return result;
}

} // namespace Engine
