// Runs the real executable as a child process, headless, the way a person or CI drives it from the shell:
// a UI script played against the default content pack, the local settings file, and the log.

#include "engine/testing/ChildProcess.h"
#include "engine/tests/servers/TestServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Engine::Testing::ChildRun;

namespace {

// Each test gets an empty scratch folder, writes its input files there, starts the executable
// through Halvek and then judges the exit code, the two output streams and the files left behind.
// The data folder is kept between runs of one test, so a second run finds the log of the first
// unless the test removes it.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests that run side by side out of each
        // other's files.
        dir = fs::temp_directory_path() /
            ("halvek-launcher-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by a run that never reached TearDown
        // is cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Only the path is set here. The folder is not created, which lets a test check that a
        // refused run wrote no log into it.
        data = dir / "data";
        // Has to follow create_directories, because Write does not make the folder it writes into.
        loopback = Write("loopback.json", LoopbackNtp());
    }
    void TearDown() override { fs::remove_all(dir); }

    // The network clock asks a closed port on loopback only.
    static std::string LoopbackNtp()
    {
        return R"({"ntp": {"hosts": "127.0.0.1", "port": ")" + std::to_string(Engine::Testing::FreeUdpPort()) + R"("}})";
    }
    // With the loopback settings unless the run names its own.
    ChildRun Halvek(std::vector<std::string> args) const
    {
        // Looks for the exact argument "--settings". The pair goes in front, so the caller's own
        // arguments keep their order at the end.
        if (std::find(args.begin(), args.end(), "--settings") == args.end())
            args.insert(args.begin(), {"--settings", loopback.string()});
        // Inserted last so that the executable comes first, as argv needs: program, --headless,
        // --data-dir and its path, then the settings and the test's arguments.
        args.insert(args.begin(), {HALVEK_EXE, "--headless", "--data-dir", data.string()});
        return Engine::Testing::RunChild(args, std::chrono::minutes(3));
    }
    // Replaces a file of the same name. The name may hold subfolders, as in
    // "repo/scripts/setup.sh", but they must exist already.
    fs::path Write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a child started afterwards reads the whole text.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    // A file that cannot be opened reads as an empty string, so a search for expected text in it
    // fails rather than throws.
    static std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path dir;
    // Passed as --data-dir. The tests look here for log.txt and log.prev.txt, and one puts a
    // settings.json here.
    fs::path data;
    fs::path loopback;
};

// The title scene: the health notice.
const char* const kBoot = "# boot and look at the title scene\n"
                          "wait-for /TitleScene/HealthTip 10s\n"
                          "\n"
                          "click /TitleScene/HealthTip\n";

TEST_F(Launcher, AScriptWalksFromTheTitleThroughTheBeginPageAndTakesAScreenshot)
{
    // The space in the name is deliberate: the screenshot step has to take the path up to the end
    // of the line.
    const fs::path shot = dir / "begin page.png";
    const fs::path script = Write("walk.txt",
                                  std::string(kBoot) +
                                      "expect /TitleScene/HealthTip/Title 健康游戏忠告\n"
                                      "wait-for /UIRoot/Root/BeginPage/Rim/BtnStart 10s\n"
                                      "wait 0.5s\n"
                                      "screenshot " +
                                      shot.string() +
                                      "\n"
                                      "click /UIRoot/Root/BeginPage/Rim/Privicay/AgreePrivicay\n"
                                      "click /UIRoot/Root/BeginPage/Rim/BtnStart\n"
                                      "wait-for /UIRoot/Root/BeginSecondPage/Rim 10s\n");
    const ChildRun run = Halvek({"--script", script.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.error;
    ASSERT_TRUE(fs::exists(shot)) << run.error;
    const std::string png = Read(shot);
    // A PNG file starts with one non-text byte followed by these three letters, hence the offset
    // of 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_GT(png.size(), 10'000u); // a drawn screen, not an empty canvas
    EXPECT_NE(Read(data / "log.txt").find("script done"), std::string::npos);
}

TEST_F(Launcher, AScriptDealsTheSameTalentsEachTimeAndSeedPicksAnotherHand)
{
    // Plays the script up to the talent panel and returns the bytes of the screenshot. Hands are
    // compared as whole images, so the two runs of a pair must draw exactly the same frame.
    auto hand = [this](const std::string& name, std::vector<std::string> seed) {
        // Every hand starts without a data folder, so nothing kept from the previous run can
        // affect the deal, and log.txt belongs to the latest run alone.
        fs::remove_all(data);
        const fs::path shot = dir / (name + ".png");
        const fs::path script = Write("talents.txt",
                                      std::string(kBoot) +
                                          "wait-for /UIRoot/Root/BeginPage/Rim/BtnStart 20s\n"
                                          "wait 1s\n"
                                          "click /UIRoot/Root/BeginPage/Rim/Privicay/AgreePrivicay\n"
                                          "click /UIRoot/Root/BeginPage/Rim/BtnStart\n"
                                          "wait-for /UIRoot/Root/BeginSecondPage/Rim/DownPartInfo/Options/BtnTalentEntry 20s\n"
                                          "wait 1s\n"
                                          "click /UIRoot/Root/BeginSecondPage/Rim/DownPartInfo/Options/BtnTalentEntry\n"
                                          "wait-for /UIRoot/Root/TalentPanel/BottomPart/Start 20s\n"
                                          "wait 1s\n"
                                          "screenshot " +
                                          shot.string() + "\n");
        seed.insert(seed.begin(), {"--script", script.string()});
        const ChildRun run = Halvek(seed);
        // An ASSERT would not compile here: it returns without a value, and this lambda returns a
        // string.
        EXPECT_EQ(run.exitCode, 0) << run.out << run.error;
        return Read(shot);
    };
    const std::string first = hand("first", {});
    // Read gives an empty string for a missing screenshot, and two missing ones would compare as
    // equal below.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(hand("again", {}), first) << "the same script dealt another hand";
    // This is the log of the "again" run, which had no --seed, so 1 is the default. The newline in
    // the pattern keeps a seed such as 10 from matching.
    EXPECT_NE(Read(data / "log.txt").find("random seed 1\n"), std::string::npos);
    const std::string seeded = hand("seeded", {"--seed", "2"});
    EXPECT_NE(seeded, first);
    EXPECT_EQ(hand("seeded-again", {"--seed", "2"}), seeded);
}

TEST_F(Launcher, AStepThatCannotBeDoneStopsTheRunWithCodeThreeAndNamesTheLine)
{
    struct Case {
        std::string steps; // after the boot lines (lines 1-4)
        std::string says;
    };
    const Case cases[] = {
        {"expect /TitleScene/HealthTip/Title 东土大唐\nclick /TitleScene/HealthTip\n",
         "walk.txt:5: expected \"东土大唐\" at \"/TitleScene/HealthTip/Title\", found \"健康游戏忠告\""},
        {"wait 2\nclick /TitleScene/NoSuchButton\n",
         "walk.txt:6: cannot click \"/TitleScene/NoSuchButton\": no such active object"},
    };
    for (const Case& c : cases) {
        const fs::path script = Write("walk.txt", kBoot + c.steps);
        const ChildRun run = Halvek({"--script", script.string()});
        EXPECT_EQ(run.exitCode, 3) << run.out << run.error;
        // The message names the script by its full path, so the folder is put in front of the
        // "walk.txt:5: ..." part from the table.
        EXPECT_NE(run.error.find("halvek: " + dir.string() + "/" + c.says), std::string::npos) << run.error;
    }
}

TEST_F(Launcher, AScriptThatCannotBeReadPlaysNothingAndExitsWithCodeTwo)
{
    const fs::path script = Write("walk.txt", "wait 1\nclik /TitleScene/HealthTip\nwait soon\n");
    const ChildRun bad = Halvek({"--script", script.string()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.error.find(script.string() + ":2: unknown step 'clik'"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find(script.string() + ":3: wait needs"), std::string::npos) << bad.error;
    // The script is rejected before the log is opened. This holds as a check only while no earlier
    // run in this test has created the log.
    EXPECT_FALSE(fs::exists(data / "log.txt"));

    const ChildRun missing = Halvek({"--script", (dir / "none.txt").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.error.find("none.txt: cannot read the script: No such file or directory"), std::string::npos)
        << missing.error;
}

TEST_F(Launcher, TheGameRunsOnTheNamedSettingsFileOrRefusesToStart)
{
    struct Case {
        std::string file;
        // With nullptr the loop writes nothing. That leaves missing.json absent, while good.json
        // has already been written before the loop.
        const char* text; // nullptr: the file is not there
        int exitCode;
        std::string says; // on stderr for a refusal, in the log otherwise
    };
    const Case cases[] = {
        {"missing.json", nullptr, 2, "cannot read the settings file " + (dir / "missing.json").string() + ": no such file"},
        {"broken.json", "{\n\"smtp.host\": \n", 2,
         "cannot read the settings file " + (dir / "broken.json").string() + ": not valid JSON (line 3)"},
        {"good.json", nullptr, 0, "local settings read from " + (dir / "good.json").string() + " (4 keys)"},
    };
    // A run that names its own settings does not get the loopback file, so good.json must carry
    // the clock entry itself.
    const std::string ntp = LoopbackNtp();
    // substr(1) drops the opening brace of the clock document, so its remainder closes this one.
    // The result has four values, host and port under smtp and hosts and port under ntp, which are
    // the "4 keys" in the log.
    Write("good.json", R"({"smtp": {"host": "mail.example", "port": 2525}, )" + ntp.substr(1));
    for (const Case& c : cases) {
        if (c.text) Write(c.file, c.text);
        // The frame limit ends the run that is accepted; the refused ones exit with code 2.
        const ChildRun run = Halvek({"--frames", "3", "--settings", (dir / c.file).string()});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file << ": " << run.error;
        const std::string said = c.exitCode == 0 ? Read(data / "log.txt") : run.error;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // Checked on refusals and on the accepted run alike: the log may give the path and the
        // number of keys, but not the host.
        EXPECT_EQ(said.find("mail.example"), std::string::npos) << "a setting's value reached the output";
    }
}

// Files from outside that are no settings or script at all: a FIFO nobody writes, a device, a file far too
// big, a document nested ten thousand deep. Each is refused at once, with the file and the reason.
TEST_F(Launcher, OutsideFilesThatCannotBeSettingsOrScriptsAreRefusedWithCodeTwo)
{
    // A plain open of a FIFO for reading blocks until somebody opens it for writing, so the game
    // must find out what kind of file it is without waiting on it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::ofstream(dir / "huge").close();
    // 100u << 20 is 104857600 bytes, far above the limit of 4194304 that the messages name.
    fs::resize_file(dir / "huge", 100u << 20); // sparse
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += "{\"a\":";
    // The braces balance around the innermost 1, so the document is valid JSON and its depth is
    // the only reason to refuse it.
    Write("deep.json", deep + "1" + std::string(10000, '}'));
    const std::string fifo = (dir / "fifo").string();
    const std::string huge = (dir / "huge").string();
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--settings", fifo}, "cannot read the settings file " + fifo + ": not a regular file"},
        {{"--settings", "/dev/zero"}, "cannot read the settings file /dev/zero: not a regular file"},
        {{"--settings", huge}, "cannot read the settings file " + huge + ": larger than 4194304 bytes"},
        {{"--settings", (dir / "deep.json").string()},
         "cannot read the settings file " + (dir / "deep.json").string() + ": nested too deeply"},
        {{"--script", fifo}, fifo + ": cannot read the script: not a regular file"},
        {{"--script", "/dev/zero"}, "/dev/zero: cannot read the script: not a regular file"},
        {{"--script", huge}, huge + ": cannot read the script: larger than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        // The script cases name no settings, so Halvek adds the loopback file and the script is
        // the only thing left to refuse.
        const ChildRun run = Halvek(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.back() << ": " << run.error;
        EXPECT_NE(run.error.find("halvek: " + c.says), std::string::npos) << run.error;
    }
    // The default file in the data folder is held to the same rule.
    fs::create_directories(data);
    fs::copy_file(dir / "deep.json", data / "settings.json");
    // Started directly because Halvek would add --settings, and then the default file in the data
    // folder would not be the one tested.
    const ChildRun byDefault = Engine::Testing::RunChild({HALVEK_EXE, "--headless", "--data-dir", data.string(), "--frames", "1"},
                                                         std::chrono::minutes(3));
    EXPECT_EQ(byDefault.exitCode, 2) << byDefault.error;
    EXPECT_NE(byDefault.error.find((data / "settings.json").string() + ": nested too deeply"), std::string::npos)
        << byDefault.error;
}

// A file of garbage is said in a screenful: the first bad lines, each quoted short, then a count.
TEST_F(Launcher, AScriptOfGarbageIsReportedInAScreenful)
{
    std::string text = std::string(100000, 'x') + " /TitleScene/HealthTip\n";
    // With the long first line this makes 100001 bad lines.
    for (int i = 0; i < 100000; ++i) text += "clik /TitleScene/HealthTip\n";
    const fs::path script = Write("walk.txt", text);
    const ChildRun run = Halvek({"--script", script.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_LT(run.error.size(), 8000u);
    EXPECT_NE(run.error.find(script.string() + ":1: unknown step '" + std::string(200, 'x') + "' (cut, 100000 bytes in all)\n"),
              std::string::npos)
        << run.error.substr(0, 500);
    // Twenty bad lines and one closing count make 21 lines, and 100001 - 20 gives the 99981 in
    // that count.
    EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 21);
    EXPECT_NE(run.error.find("halvek: " + script.string() + ": … and 99981 more bad lines\n"), std::string::npos) << run.error;
}

TEST_F(Launcher, EachStartKeepsThePreviousLogAndStampsEveryLine)
{
    ASSERT_EQ(Halvek({"--frames", "2"}).exitCode, 0);
    // A marker added from outside between the two runs. The second start must carry it into
    // log.prev.txt and begin log.txt without it.
    std::ofstream(data / "log.txt", std::ios::app) << "the first run's end\n";
    ASSERT_EQ(Halvek({"--frames", "2"}).exitCode, 0);

    EXPECT_NE(Read(data / "log.prev.txt").find("the first run's end"), std::string::npos);
    const std::string log = Read(data / "log.txt");
    EXPECT_EQ(log.find("the first run's end"), std::string::npos);

    std::istringstream lines(log);
    std::string first;
    ASSERT_TRUE(std::getline(lines, first));
    // The first line has its own pattern, which captures the data folder so that it can be
    // compared as an absolute path.
    const std::regex header(
        "^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z \\[info\\] Halvek 1\\.0\\.0, data folder (.*), content .*$");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(first, m, header)) << first;
    EXPECT_EQ(fs::path(m[1].str()), fs::absolute(data));
    const std::regex stamped("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z \\[(info|warning|error)\\] .*$");
    // Goes on from the second line, since the header has been taken from the stream. regex_match
    // needs the whole line to fit, so an empty or unstamped line fails.
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
}

// play.sh in a copy of the repository whose setup, cmake and game are stand-ins that print how they were
// called, without a display: it builds the save tool beside the game and says only what it runs.
TEST_F(Launcher, PlayShBuildsTheSaveToolAndSaysWhatItRuns)
{
    fs::create_directories(dir / "repo" / "scripts");
    fs::create_directories(dir / "repo" / "build" / "release");
    fs::create_directories(dir / "bin");
    // The script under test is the real one; only what it calls is replaced.
    fs::copy_file(fs::path(HALVEK_SOURCE_DIR) / "play.sh", dir / "repo" / "play.sh");
    Write("repo/scripts/setup.sh", "#!/bin/sh\nexit 0\n");
    Write("repo/build/release/CMakeCache.txt", "");
    Write("bin/cmake", "#!/bin/sh\necho \"cmake $*\"\n");
    Write("repo/build/release/halvek", "#!/bin/sh\necho \"ran:$*\"\n");
    for (const char* stub : {"repo/scripts/setup.sh", "bin/cmake", "repo/build/release/halvek"})
        fs::permissions(dir / stub, fs::perms::owner_all);

    struct Case {
        std::vector<std::string> args;
        std::string said;
        std::string ran;
        bool says600;
    };
    // The second case has a space in an argument. The announced command must show it escaped for
    // the shell, while the game must receive it without the backslash.
    const Case cases[] = {
        {{},
         "No display found: running headless for 600 frames",
         "ran:--headless --frames 600 --screenshot halvek-last-frame.png",
         true},
        {{"--script", "my walk.txt"},
         "No display found: running build/release/halvek --headless --script my\\ walk.txt",
         "ran:--headless --script my walk.txt",
         false},
    };
    for (const Case& c : cases) {
        const char* path = std::getenv("PATH");
        std::vector<std::string> argv = {"env",
                                         "-u",
                                         "DISPLAY",
                                         "-u",
                                         "WAYLAND_DISPLAY",
                                         "PATH=" + (dir / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"),
                                         "bash",
                                         (dir / "repo" / "play.sh").string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ChildRun run = Engine::Testing::RunChild(argv);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.error;
        EXPECT_NE(run.out.find("--target halvek halvek-save"), std::string::npos) << run.out;
        // The newlines on both sides make this a match of the whole line, so an extra argument
        // before or after the expected ones fails.
        EXPECT_NE(run.out.find("\n" + c.ran + "\n"), std::string::npos) << run.out;
        // Compares presence with the flag in both directions: the 600 frames must be announced for
        // a bare call and must not be when the caller passes arguments.
        EXPECT_EQ(run.out.find("600 frames") != std::string::npos, c.says600) << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    }
}

} // namespace
