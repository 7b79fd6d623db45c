// Runs the real executable headless, as a person or CI would.

#include "engine/testing/ChildProcess.h"
#include "engine/tests/servers/TestServers.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode;
    std::string output;
};

// Its standard output and error, in that order.
RunResult RunHalvek(std::vector<std::string> args)
{
    args.insert(args.begin(), HALVEK_EXE);
    const Engine::Testing::ChildRun run = Engine::Testing::RunChild(args, std::chrono::minutes(3));
    return {run.exitCode, run.out + run.error};
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
            ("halvek-e2e-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Local settings whose network clock asks a closed port on loopback only.
    std::string LoopbackSettings() const
    {
        const fs::path file = dir / "loopback.json";
        std::ofstream(file) << R"({"ntp": {"hosts": "127.0.0.1", "port": ")" << Engine::Testing::FreeUdpPort() << R"("}})";
        return file.string();
    }
    fs::path dir;
};

} // namespace

TEST_F(Shell, HeadlessRunWritesAScreenshotOfTheCanvasWithText)
{
    fs::path shot = dir / "shot.png";
    // Two seconds in, the health notice has faded in.
    RunResult run = RunHalvek({"--headless", "--frames", "120", "--screenshot", shot.string(), "--data-dir",
                               (dir / "data").string(), "--settings", LoopbackSettings()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(fs::exists(shot));

    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 1080);
    EXPECT_EQ(image->h, 1920);

    // The health notice sits in the middle of the canvas: its text must have put bright pixels there.
    int bright = 0;
    for (int y = 880; y < 1000; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[x], image->format, &r, &g, &b);
            if (r > 200 && g > 180) ++bright;
        }
    }
    SDL_FreeSurface(image);
    EXPECT_GT(bright, 500);
    EXPECT_TRUE(fs::exists(dir / "data" / "log.txt"));
}

TEST_F(Shell, CommandLineErrorsExitWithCodeTwoAndSayWhy)
{
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--no-such-option"}, "unknown option '--no-such-option'"},
        {{"--frames"}, "needs a value"},
        {{"--headless", "--frames", "3", "--content", (dir / "missing").string()}, "content folder not found"},
    };
    for (const Case& c : cases) {
        RunResult run = RunHalvek(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.front();
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST_F(Shell, ContentCheckPassesTheDefaultPackAndNamesTheFileOfABrokenOne)
{
    RunResult good = RunHalvek({"--check-content"});
    EXPECT_EQ(good.exitCode, 0) << good.output;
    EXPECT_NE(good.output.find(": 0 errors"), std::string::npos) << good.output;

    fs::copy(fs::path(HALVEK_CONTENT_DIR), dir / "pack", fs::copy_options::recursive);
    {
        std::ofstream broken(dir / "pack" / "Config" / "TalentConfig.json", std::ios::trunc);
        broken << "{\"oops\": ";
    }
    RunResult bad = RunHalvek({"--check-content", "--content", (dir / "pack").string()});
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_NE(bad.output.find("Config/TalentConfig.json"), std::string::npos) << bad.output;
}

// A pack the check rejects still starts, and its log names each fault once, at error level.
TEST_F(Shell, AStartOnAPackMissingAFileLogsEachFaultOnceAsAnError)
{
    const fs::path pack = dir / "pack";
    fs::copy(fs::path(HALVEK_CONTENT_DIR), pack, fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(pack / "Sprites" / "Bkg_Begin.png"));
    ASSERT_TRUE(fs::remove(pack / "Config" / "TalentConfig.json"));
    std::string catalog;
    {
        std::ifstream in(pack / "catalog.json", std::ios::binary);
        catalog.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string entry =
        R"({"address": "TalentConfig", "file": "Config/TalentConfig.json", "labels": ["Config"], "bundle": "config"},)";
    const std::size_t at = catalog.find(entry);
    ASSERT_NE(at, std::string::npos);
    catalog.erase(at, entry.size());
    std::ofstream(pack / "catalog.json", std::ios::binary | std::ios::trunc) << catalog;

    const fs::path data = dir / "data";
    RunResult run = RunHalvek({"--headless", "--frames", "200", "--screenshot", (dir / "shot.png").string(), "--content",
                               pack.string(), "--data-dir", data.string(), "--settings", LoopbackSettings()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(data / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {
             "[error] UI/BeginPage.json: /BeginPage/Bkg: Image sprite \"Bkg_Begin\" names no picture Sprites/Bkg_Begin.png\n",
             "[error] Config/TalentConfig.json: configuration: no asset labelled \"Config\" gives the kind TalentConfig\n",
         }) {
        const std::size_t first = log.find(line);
        ASSERT_NE(first, std::string::npos) << line << "\n" << log;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "logged twice: " << line;
    }
    // Drawing the page (for the screenshot) does not say it again.
    EXPECT_EQ(log.find("sprite not found in content: \"Bkg_Begin\""), std::string::npos) << log;
}

TEST_F(Shell, HeadlessBootLaunchesTheSceneServicesAndKeepsPreferencesInTheDataFolder)
{
    const fs::path data = dir / "data";
    RunResult run = RunHalvek({"--headless", "--frames", "200", "--data-dir", data.string(), "--settings", LoopbackSettings()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(data / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t previous = 0;
    for (const char* line : {"Corvale.Framework.Runtime.SaveComponent", "Corvale.Framework.Runtime.SettingComponent",
                             "Corvale.Framework.Runtime.AudioComponent", "Corvale.Framework.Runtime.LocalizationComponent",
                             "Corvale.Framework.Runtime.AdsComponent", "Corvale.Framework.Runtime.SplashComponent", "StartGame",
                             "OnLauncher", "Halvek.UI.CenterHotFixComponent"}) {
        const std::size_t at = log.find(line, previous);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
        previous = at;
    }
    // The localization launcher stored the language through the file-backed preferences.
    std::ifstream prefs(data / "prefs.json");
    const std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"Setting.Language\""), std::string::npos) << text;
}

// A clean headless run complains of nothing but what the desktop build lacks by design: its log holds no
// warning (no neutral stand-in was reached) and no error beyond the missing ad configuration. The one
// warning it may rightly hold is the network clock's, as its only time server is a closed loopback port.
TEST_F(Shell, ACleanHeadlessRunLogsOnlyTheDocumentedComplaint)
{
    const fs::path data = dir / "data";
    RunResult run = RunHalvek({"--headless", "--frames", "300", "--data-dir", data.string(), "--settings", LoopbackSettings()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(data / "log.txt");
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        line.erase(0, line.find(" [") + 1); // the time stamp
        if (line.rfind("[info] ", 0) == 0) continue;
        if (line.rfind("[warning] network clock: no time server answered (127.0.0.1", 0) == 0) continue;
        EXPECT_EQ(line, "[error] 没找到广告配置");
    }
    EXPECT_GT(lines, 10);
}
