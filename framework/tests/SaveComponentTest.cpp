#include "framework/save/SaveComponent.h"

#include "FrameworkTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Gzip.h"
#include "engine/io/WriteFailureNotice.h"
#include "engine/testing/Harness.h"
#include "framework/utility/RuntimeUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Corvale::Framework::Runtime::SaveComponent;
using FrameworkTesting::Badge;
using FrameworkTesting::Note;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Header(std::int32_t signature, std::int32_t main, std::int32_t sub, std::int32_t length)
{
    std::vector<std::uint8_t> out;
    for (std::int32_t v : {signature, main, sub, length}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    return out;
}

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::uint8_t> Gz(const std::vector<std::uint8_t>& bytes)
{
    return Engine::Gzip::Compress(bytes).value();
}

// A file's bytes, or none when it cannot be read (the comparison then fails).
std::vector<std::uint8_t> ReadBack(const std::filesystem::path& path, std::size_t maxBytes)
{
    auto read = Engine::AtomicFile::Read(path, maxBytes);
    return read.ok() ? std::move(read).value() : std::vector<std::uint8_t>{};
}

// A file of the given versions around the gzip (or the raw graph) of a note.
std::vector<std::uint8_t> SaveFile(std::int32_t signature, std::int32_t main, std::int32_t sub, const Note& note,
                                   bool gzip = true)
{
    const auto payload = gzip ? Gz(FrameworkTesting::GraphBytes(note)) : FrameworkTesting::GraphBytes(note);
    return Concat(Header(signature, main, sub, static_cast<std::int32_t>(payload.size())), payload);
}

void WriteRaw(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SaveComponentFixture : public ::testing::Test {
protected:
    SaveComponentFixture()
    {
        save.Init(dir.Path());
        save.SaveFileMainVersion = 2;
        save.SaveFileSubVersion = 5;
    }
    fs::path File(const std::string& name) const { return fs::path(save.DirPath()) / name; }

    FrameworkTesting::TempDir dir;
    SaveComponent save;
    Engine::LogCapture log;
};

constexpr std::int32_t kSig = 0x2C30560F;

struct Entry {
    std::string name;
    int level = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Entry, name, level)
};

} // namespace

TEST_F(SaveComponentFixture, SavesTheLayoutByteForByteAndLoadsItBack)
{
    ASSERT_TRUE(save.BinarySave("Player", Note{"西行", 7}).ok());
    const auto bytes = ReadBack(File("Player"), 1 << 20);
    ASSERT_GT(bytes.size(), 18u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 16),
              Header(kSig, 2, 5, static_cast<std::int32_t>(bytes.size() - 16)));
    EXPECT_EQ(bytes[16], 0x1F);
    EXPECT_EQ(bytes[17], 0x8B);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "存档长度:" + std::to_string(bytes.size() - 16)));

    bool upgraded = false;
    auto loaded = save.BinaryLoad<Note>("Player", [&](const std::shared_ptr<Note>&, int) { upgraded = true; });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->text, "西行");
    EXPECT_EQ(loaded->count, 7);
    EXPECT_FALSE(upgraded);
    EXPECT_EQ(save.GetBinarySaveSubVersion("Player"), 5);
}

// Every load case of the container over crafted files: what comes back, what is logged, whether the upgrade
// runs, and what is left on disk.
TEST_F(SaveComponentFixture, LoadCasesOverCraftedFiles)
{
    const Note note{"note", 3};
    const auto good = SaveFile(kSig, 2, 5, note);
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint8_t>> file; // nullopt: no file
        bool loads;
        const char* error;   // an error line expected, or null
        const char* warning; // a warning line expected, or null
        std::optional<int> upgradeSub;
        bool damaged; // moved aside as .damaged
        bool keptOld; // copied aside as .old
    };
    const std::vector<Case> cases =
        {
            {"missing", std::nullopt, false, nullptr, nullptr, std::nullopt, false, false},
            {"wrong signature", SaveFile(0x12345678, 2, 5, note), true, "存档签名不正确", nullptr, std::nullopt, false, false},
            {"older main version", SaveFile(kSig, 1, 5, note), false, "本地存档太老，需要重新构建", nullptr, std::nullopt, false,
             true},
            {"newer main version", SaveFile(kSig, 3, 5, note), true, nullptr, "来自更新的主版本", std::nullopt, false, false},
            {"raw graph", SaveFile(kSig, 2, 5, note, false), true, nullptr, nullptr, std::nullopt, false, false},
            {"stale tail", Concat(good, std::vector<std::uint8_t>(300, 0xAB)), true, nullptr, nullptr, std::nullopt, false,
             false},
            {"older sub version", SaveFile(kSig, 2, 4, note), true, nullptr, "本地存档需要更新", 4, false, false},
            {"short header", std::vector<std::uint8_t>(good.begin(), good.begin() + 10), false, "存档已损坏", nullptr,
             std::nullopt, true, false},
            {"negative length", Concat(Header(kSig, 2, 5, -1), std::vector<std::uint8_t>(good.begin() + 16, good.end())), false,
             "存档已损坏", nullptr, std::nullopt, true, false},
            {"payload cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 8), false, "存档已损坏", nullptr,
             std::nullopt, true, false},
            {"damaged gzip",
             [&] {
        auto f = good;
        f[24] ^= 0xFF;
        f[30] ^= 0xFF;
        return f;
             }(),
             false, "存档已损坏", nullptr, std::nullopt, true, false},
            {"graph that does not decode",
             [] {
        const auto junk = Gz({0x00, 0x01, 0x02, 0x03, 0x04, 0x05});
        return Concat(Header(kSig, 2, 5, static_cast<std::int32_t>(junk.size())), junk);
             }(),
             false, "存档已损坏", nullptr, std::nullopt, true, false},
                            {"empty file", std::vector<std::uint8_t>{}, false, "存档已损坏", nullptr, std::nullopt, true, false},
                            };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(save.DirPath(), ec);
        if (c.file) WriteRaw(File("Player"), *c.file);
        log.Clear();
        std::optional<int> upgradeSub;
        auto loaded = save.BinaryLoad<Note>("Player", [&](const std::shared_ptr<Note>& n, int sub) {
            upgradeSub = sub;
            EXPECT_TRUE(n);
        });
        EXPECT_EQ(static_cast<bool>(loaded), c.loads);
        if (loaded) {
            EXPECT_EQ(loaded->text, "note");
        }
        EXPECT_EQ(upgradeSub, c.upgradeSub);
        if (c.error) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error));
        } else {
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
        }
        if (c.warning) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning));
        } else {
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
        }
        if (!c.file) {
            EXPECT_TRUE(log.Lines().empty());
        }
        EXPECT_EQ(fs::exists(File("Player.damaged")), c.damaged);
        EXPECT_EQ(fs::exists(File("Player.old")), c.keptOld);
        // A damaged file is out of the way; a refused or readable one stays where it was.
        EXPECT_EQ(fs::exists(File("Player")), c.file.has_value() && !c.damaged);
        if (c.damaged) {
            EXPECT_EQ(ReadBack(File("Player.damaged"), 1 << 20), *c.file);
        }
        if (c.keptOld) {
            EXPECT_EQ(ReadBack(File("Player.old"), 1 << 20), *c.file);
        }
    }
}

TEST_F(SaveComponentFixture, AnotherTypeGivesNullAndStillRunsTheUpgradeWithNull)
{
    WriteRaw(File("GeneralInfo"), SaveFile(kSig, 2, 3, Note{"n", 1}));
    std::optional<int> sub;
    bool wasNull = false;
    auto badge = save.BinaryLoad<Badge>("GeneralInfo", [&](const std::shared_ptr<Badge>& b, int s) {
        sub = s;
        wasNull = !b;
    });
    EXPECT_FALSE(badge);
    EXPECT_EQ(sub, 3);
    EXPECT_TRUE(wasNull);
    EXPECT_TRUE(fs::exists(File("GeneralInfo")));
}

TEST_F(SaveComponentFixture, AStoredFileLandsAsItIsAndTheNextSaveWritesAgain)
{
    // The record's save lands; a file from elsewhere replaces it as it came; the same record saved again
    // must not be taken for bytes the file holds already.
    ASSERT_TRUE(save.BinarySave("Player", Note{"local", 1}).ok());
    const auto local = ReadBack(File("Player"), 1 << 20);
    const auto stored = SaveFile(kSig, 2, 3, Note{"cloud", 2});
    ASSERT_TRUE(save.StoreFile("Player", stored).ok());
    EXPECT_EQ(ReadBack(File("Player"), 1 << 20), stored);
    EXPECT_EQ(save.BinaryLoad<Note>("Player")->text, "cloud");
    ASSERT_TRUE(save.BinarySave("Player", Note{"local", 1}).ok());
    EXPECT_EQ(ReadBack(File("Player"), 1 << 20), local);
    EXPECT_FALSE(save.StoreFile("../Player", stored).ok());
    EXPECT_EQ(std::distance(fs::directory_iterator(save.DirPath()), fs::directory_iterator()), 1);
}

TEST_F(SaveComponentFixture, SavingSmallOverLargeLeavesNoStaleTail)
{
    ASSERT_TRUE(save.BinarySave("Player", Note{std::string(5000, 'x'), 1}).ok());
    ASSERT_TRUE(save.BinarySave("Player", Note{"s", 2}).ok());
    const auto bytes = ReadBack(File("Player"), 1 << 20);
    const auto length = static_cast<std::size_t>(bytes[12] | bytes[13] << 8 | bytes[14] << 16 | bytes[15] << 24);
    EXPECT_EQ(bytes.size(), 16 + length);
    EXPECT_EQ(save.BinaryLoad<Note>("Player")->text, "s");
}

TEST_F(SaveComponentFixture, ADamagedSaveIsKeptAsideAndTheNextSaveStartsFresh)
{
    WriteRaw(File("RouletteInfo"), {1, 2, 3});
    EXPECT_FALSE(save.BinaryLoad<Note>("RouletteInfo"));
    ASSERT_TRUE(save.BinarySave("RouletteInfo", Note{"new", 1}).ok());
    EXPECT_EQ(save.BinaryLoad<Note>("RouletteInfo")->text, "new");
    EXPECT_EQ(ReadBack(File("RouletteInfo.damaged"), 64), (std::vector<std::uint8_t>{1, 2, 3}));
}

// A rewrite renames a new file over the old one: the file's inode tells whether it was written again.
TEST_F(SaveComponentFixture, AnUnchangedRecordIsNotWrittenAgain)
{
    const auto inode = [&] {
        struct stat info {};
        return ::stat(File("Player").c_str(), &info) == 0 ? static_cast<unsigned long>(info.st_ino) : 0ul;
    };
    ASSERT_TRUE(save.BinarySave("Player", Note{"same", 1}).ok());
    const unsigned long first = inode();
    ASSERT_TRUE(save.BinarySave("Player", Note{"same", 1}).ok());
    EXPECT_EQ(inode(), first);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info), 1u); // one "存档长度" line: one write

    ASSERT_TRUE(save.BinarySave("Player", Note{"changed", 1}).ok());
    const unsigned long second = inode();
    EXPECT_NE(second, first);
    save.SaveFileSubVersion = 6; // the same record under a new version is a new file
    ASSERT_TRUE(save.BinarySave("Player", Note{"changed", 1}).ok());
    EXPECT_NE(inode(), second);
    EXPECT_EQ(save.GetBinarySaveSubVersion("Player"), 6);

    // Deleted, or kept aside as damaged: the same record is written again.
    // (a freed inode number may come back, so the writes are counted by their log lines here)
    const auto writes = [&] { return log.Count(Engine::LogLevel::Info); };
    const std::size_t before = writes();
    save.Delete("Player");
    ASSERT_TRUE(save.BinarySave("Player", Note{"changed", 1}).ok());
    EXPECT_TRUE(fs::exists(File("Player")));
    EXPECT_EQ(writes(), before + 1);
    WriteRaw(File("Player"), {7});
    EXPECT_FALSE(save.BinaryLoad<Note>("Player"));
    ASSERT_TRUE(save.BinarySave("Player", Note{"changed", 1}).ok());
    EXPECT_EQ(writes(), before + 2);
    EXPECT_EQ(save.BinaryLoad<Note>("Player")->text, "changed");
}

TEST_F(SaveComponentFixture, SavesOfOneFileHandedOverTwiceLandInOrder)
{
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 2; ++i) {
            std::vector<SaveComponent::PendingSave> saves;
            saves.push_back({"Player", FrameworkTesting::GraphBytes(Note{std::string(20000 + round, 'a' + i), round * 2 + i})});
            saves.push_back({"RouletteInfo", FrameworkTesting::GraphBytes(Note{"wheel", round * 2 + i})});
            save.Submit(std::move(saves));
        }
        // A load waits for the pending writes of its file.
        auto loaded = save.BinaryLoad<Note>("Player");
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->count, round * 2 + 1);
    }
    save.Flush();
    EXPECT_EQ(save.BinaryLoad<Note>("RouletteInfo")->count, 39);
}

// Unlucky and hostile entries named like a save: a FIFO (a blocking open would hang the start-up), a
// second damaged file (kept beside the first one), temporary files of writes cut short by a kill.
TEST_F(SaveComponentFixture, HostileAndUnluckyFilesInTheSaveFolder)
{
    fs::create_directories(save.DirPath());
    ASSERT_EQ(::mkfifo(File("Player").c_str(), 0600), 0);
    EXPECT_FALSE(save.BinaryLoad<Note>("Player"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "存档已损坏"));
    EXPECT_TRUE(fs::is_fifo(File("Player.damaged")));
    ASSERT_TRUE(save.BinarySave("Player", Note{"fresh", 1}).ok());
    EXPECT_EQ(save.BinaryLoad<Note>("Player")->text, "fresh");

    for (std::uint8_t junk : {1, 2}) {
        WriteRaw(File("GeneralInfo"), {junk, junk, junk});
        EXPECT_FALSE(save.BinaryLoad<Note>("GeneralInfo"));
    }
    EXPECT_EQ(ReadBack(File("GeneralInfo.damaged"), 64), (std::vector<std::uint8_t>{1, 1, 1}));
    EXPECT_EQ(ReadBack(File("GeneralInfo.damaged.2"), 64), (std::vector<std::uint8_t>{2, 2, 2}));

    // A process that has ended left two temporary files; the next start removes them and nothing else.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    for (const char* name : {"Player", "RouletteInfo"})
        WriteRaw(File(std::string(".") + name + ".tmp-" + std::to_string(gone) + "-7"), {9});
    log.Clear();
    save.Init(dir.Path());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "已清除2个中断写入的临时存档文件"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(save.DirPath())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"GeneralInfo.damaged", "GeneralInfo.damaged.2", "Player", "Player.damaged"}));
}

TEST_F(SaveComponentFixture, SubVersionProbe)
{
    EXPECT_EQ(save.GetBinarySaveSubVersion("Player"), -1);
    WriteRaw(File("Player"), SaveFile(0x11111111, 1, 9, Note{}));
    EXPECT_EQ(save.GetBinarySaveSubVersion("Player"), 9);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "存档签名不正确"));
    WriteRaw(File("Player"), {1, 2});
    EXPECT_EQ(save.GetBinarySaveSubVersion("Player"), -1);
}

TEST_F(SaveComponentFixture, SaveNamesMayNameASubFolderButNeverLeaveTheSaveFolder)
{
    EXPECT_TRUE(save.BinarySave("Slot/Player", Note{"a", 1}).ok());
    EXPECT_EQ(save.BinaryLoad<Note>("Slot/Player")->text, "a");
    for (const char* bad : {"../Player", "/tmp/Player", "a/../../b", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(save.BinarySave(bad, Note{}).ok());
        EXPECT_FALSE(save.BinaryLoad<Note>(bad));
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "Player"));
}

TEST_F(SaveComponentFixture, JsonVariant)
{
    EXPECT_FALSE(save.JsonLoad<Entry>("Mail"));
    ASSERT_TRUE(save.JsonSave("Mail", Entry{"信", 2}).ok());
    EXPECT_TRUE(fs::exists(File("Mail.json")));
    auto loaded = save.JsonLoad<Entry>("Mail");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name, "信");
    EXPECT_EQ(loaded->level, 2);

    WriteRaw(File("Mail.json"), {'{', 'x'});
    EXPECT_FALSE(save.JsonLoad<Entry>("Mail"));
    EXPECT_TRUE(fs::exists(File("Mail.json.damaged")));
}

// A child process saves in a tight loop and is killed at some moment of a write: the file on disk is always
// one whole save, the previous one or the new one.
TEST_F(SaveComponentFixture, AProcessKilledWhileSavingLeavesTheFileReadable)
{
    ASSERT_TRUE(save.BinarySave("Player", Note{std::string(200000, 'a'), 0}).ok());
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Engine::Log::SetStderrEnabled(false);
            for (int i = 1;; ++i) (void)save.BinarySave("Player", Note{std::string(200000 + i, 'b'), i});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 20 * round));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        log.Clear();
        auto loaded = save.BinaryLoad<Note>("Player");
        ASSERT_TRUE(loaded) << "round " << round;
        EXPECT_GE(loaded->text.size(), 200000u);
        EXPECT_FALSE(fs::exists(File("Player.damaged")));
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    }
}

TEST_F(SaveComponentFixture, AsyncSaveWritesTheSameFile)
{
    Engine::Testing::Harness harness;
    auto task = save.BinarySaveAsync("Player", Note{"async", 4});
    // The frames go on while the worker writes; the task ends on the first frame after the file landed.
    for (int frame = 0; frame < 2000 && !task.IsDone(); ++frame) {
        harness.StepFrames(1);
        if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Result().ok());
    EXPECT_EQ(save.BinaryLoad<Note>("Player")->count, 4);
}

TEST(SaveComponentAutoSave, StartsOnlyWithAnActionAndTenSecondsOrMore)
{
    Engine::Testing::HarnessOptions options;
    options.dt = 0.5f;
    Engine::Testing::Harness harness(options);
    Corvale::Framework::Runtime::RuntimeUtilities::Path::SetProtectPath(harness.DataDir());
    auto* save = Engine::GameObject::Create("Save")->AddComponent<SaveComponent>();
    EXPECT_EQ(save->DirPath(), harness.DataDir().string() + "/Save/");

    int runs = 0;
    save->EnableAutoSave([&] { ++runs; }, 9.9f);
    save->EnableAutoSave({}, 20.f);
    EXPECT_FALSE(save->AutoSaveEnabled());
    save->EnableAutoSave([&] { ++runs; }, 10.f);
    EXPECT_TRUE(save->AutoSaveEnabled());
    EXPECT_TRUE(harness.Log().Contains("开启自动保存"));

    harness.GetApp().SetTimeScale(0.f); // unscaled time drives the timer
    harness.StepFrames(20);             // exactly 10 seconds: not yet past the interval
    EXPECT_EQ(runs, 0);
    harness.StepFrames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(harness.Log().Contains("开始自动保存"));
    EXPECT_TRUE(harness.Log().Contains("自动保存结束，耗时0.0秒"));
    EXPECT_EQ(save->TimeSinceLastAutoSave, 0.f);
    Corvale::Framework::Runtime::RuntimeUtilities::Path::SetProtectPath({});
}

// A folder standing at a save's name, found by the load or made while the game runs, goes aside like a
// damaged file (numbered, with what it holds), and the save is written.
TEST_F(SaveComponentFixture, AFolderAtASavesNameIsMovedAsideAndTheSaveIsWritten)
{
    fs::create_directories(File("Player") / "first");
    EXPECT_FALSE(save.BinaryLoad<Note>("Player"));
    EXPECT_TRUE(fs::is_directory(File("Player.damaged") / "first"));
    ASSERT_TRUE(save.BinarySave("Player", Note{"one", 1}).ok());

    ASSERT_TRUE(fs::remove(File("Player")));
    fs::create_directories(File("Player") / "later");
    log.Clear();
    ASSERT_TRUE(save.BinarySave("Player", Note{"two", 2}).ok());
    EXPECT_TRUE(fs::is_directory(File("Player.damaged.2") / "later"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, File("Player.damaged.2").string()));
    EXPECT_EQ(save.BinaryLoad<Note>("Player")->text, "two");
}

// The game writes a save of a newer main version back in its own: the newer bytes are kept first, each
// under its own number, and the log says where.
TEST_F(SaveComponentFixture, ASaveOfANewerMainVersionIsKeptAsideBeforeItIsWrittenBack)
{
    const auto newer = SaveFile(kSig, 3, 1, Note{"from a newer game", 7});
    WriteRaw(File("Player"), newer);
    const auto loaded = save.BinaryLoad<Note>("Player");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->count, 7);
    EXPECT_EQ(ReadBack(File("Player.newer"), 1 << 20), newer);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, File("Player.newer").string()));
    ASSERT_TRUE(save.BinarySave("Player", *loaded).ok());
    const auto rewritten = ReadBack(File("Player"), 1 << 20);
    ASSERT_GT(rewritten.size(), 8u);
    EXPECT_EQ(rewritten[4], 2) << "written in this game's main version";
    EXPECT_EQ(ReadBack(File("Player.newer"), 1 << 20), newer);

    const auto newest = SaveFile(kSig, 4, 0, Note{"newer still", 8});
    WriteRaw(File("Player"), newest);
    ASSERT_TRUE(save.BinaryLoad<Note>("Player"));
    EXPECT_EQ(ReadBack(File("Player.newer.2"), 1 << 20), newest);
}

// A disk that refuses a save: the caller hears of it, the log names the save's file, and the failure is
// handed on to be told to the player, for a save waited on and for one handed to the worker alone.
TEST_F(SaveComponentFixture, AWriteTheDiskRefusesIsLoggedWithItsFileAndHandedOn)
{
    Engine::WriteFailureNotice::Reset();
    Engine::AtomicFile::SetWriteFault([](const fs::path&) { return ENOSPC; });
    const auto waited = save.BinarySave("Player", Note{"lost", 1});
    std::vector<SaveComponent::PendingSave> batch;
    batch.push_back({"GeneralInfo", FrameworkTesting::GraphBytes(Note{"lost too", 2})});
    save.Wait(save.Submit(std::move(batch)));
    Engine::AtomicFile::SetWriteFault({});
    EXPECT_FALSE(waited.ok());
    for (const char* name : {"Player", "GeneralInfo"}) {
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "存档" + File(name).string() + "写入失败")) << name;
        EXPECT_FALSE(fs::exists(File(name))) << name;
    }
    const auto told = Engine::WriteFailureNotice::TakeUntold();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->file, File("Player"));
    EXPECT_EQ(told->reason, "No space left on device");
    // With room again the same record is written: the failed write was not counted as done.
    ASSERT_TRUE(save.BinarySave("Player", Note{"lost", 1}).ok());
    EXPECT_EQ(save.BinaryLoad<Note>("Player")->text, "lost");
    Engine::WriteFailureNotice::Reset();
}
