/*
 * Exercises the launcher's hot-update steps against real files and a loopback HTTP server, without
 * running its start-up chain. The fixture supplies two content roots, one shipped and one private,
 * and both may hold a version record at the same relative path. A successful check leaves its
 * reply in the launcher's _hotFixVersion, which the library comparison and the saved version file
 * then work from; the tests of those two fill that field directly instead of going through a
 * server. The remaining tests cover parsing of the record, building of the address, the file
 * readers and the hooks.
 */
#include "framework/core/Launcher.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/platform/DeviceId.h"
#include "engine/testing/Harness.h"
#include "engine/tests/servers/TestServers.h"
#include "engine/thread/WorkerPool.h"
#include "framework/build/BuildConfiguration.h"
#include "framework/core/FrameworkAssets.h"
#include "framework/utility/RuntimeUtilities.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Corvale::Framework::Runtime;
using namespace std::chrono_literals;
using Engine::Testing::HttpTestServer;

namespace {

// Sets one of the two flags, whereas an entry parsed from JSON without flags has both false.
// Comparing a saved entry with one built here therefore also shows that the flag survived the
// write.
DllInfo Dll(std::string name, std::int64_t size, std::string md5)
{
    return DllInfo{std::move(name), size, std::move(md5), true, false};
}

// Files each entry under its own name, in the order given. SumSize and the update flags keep their
// defaults, so a test that needs them sets them afterwards.
HotFixVersionInfo Record(std::vector<DllInfo> dlls)
{
    HotFixVersionInfo info;
    for (DllInfo& dll : dlls) info.DllHashs.Set(dll.Name, dll);
    return info;
}

std::vector<std::string> Names(const std::vector<DllInfo>& dlls)
{
    std::vector<std::string> names;
    for (const DllInfo& dll : dlls) names.push_back(dll.Name);
    return names;
}

// Writes the result before raising the flag, so whoever polls `done` can read `out` as soon as it
// turns true. Everything passed by pointer must outlive the coroutine, which may be suspended
// while the request is under way.
Engine::Task<> Collect(Launcher* launcher, Engine::HttpClient* http, std::optional<HotFixVersionInfo>* out, bool* done)
{
    *out = co_await launcher->CheckServerInfo(*http);
    *done = true;
}

// A launcher on its own (its start-up chain never runs), with a shipped content folder and a private
// files folder of the test's own.
class LauncherUpdates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The assets pointer and the protect path are process-wide, so the earlier assets are
        // remembered here and put back in TearDown. The fixture's own Assets object dies with the
        // fixture, and the global pointer must not outlast it.
        previousAssets = FrameworkAssets();
        SetFrameworkAssets(&assets);
        RuntimeUtilities::Path::SetProtectPath(harness.DataDir());
    }
    void TearDown() override
    {
        RuntimeUtilities::Path::SetProtectPath({});
        SetFrameworkAssets(previousAssets);
    }

    std::filesystem::path ShippedRecord() const { return content / "Dll" / "VersionInfo.json"; }
    std::filesystem::path KeptRecord() const { return harness.DataDir() / "Dll" / "VersionInfo.json"; }

    // The update check's answer once its reply has been handled.
    std::optional<HotFixVersionInfo> Check(Engine::HttpClient& http)
    {
        std::optional<HotFixVersionInfo> answer;
        bool done = false;
        // The task is detached, so nothing awaits it; stepping the harness is what carries the
        // reply back until `done` is set. The wait is checked with EXPECT because gtest's ASSERT
        // macros cannot be used in a function that returns a value.
        Collect(&launcher, &http, &answer, &done).Forget();
        EXPECT_TRUE(harness.StepUntilWithin([&] { return done; }, 15s, "the update check to end"));
        return answer;
    }

    Engine::Testing::Harness harness;
    // Must stay declared before `assets`, whose initializer takes this folder's path: members are
    // built in declaration order.
    Engine::Testing::TempDir content;
    Engine::Assets assets{content.Path(), Engine::AssetCatalog{}};
    Engine::Assets* previousAssets = nullptr;
    Launcher launcher;
};

} // namespace

TEST(HotFixVersionInfo, TheRecordReadsItsFieldsAndRefusesWrongKinds)
{
    // Data.dll leaves out both flags, which must then read as false. SumSize is the total of the
    // two sizes, 2048 + 10 = 2058.
    const auto info = HotFixVersionInfo::FromJson(
        R"({"IsNormalUpdate":true,"CurrentBuildVersionUpdateTips":"有新版本","IsInWhiteList":true,)"
        R"("DllHashs":{"Game.dll":{"Name":"Game.dll","Size":2048,"Md5":"9e10","IsHot":true,"Persistent":true},)"
        R"("Data.dll":{"Name":"Data.dll","Size":10,"Md5":"77"}},"SumSize":2058})");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->IsNormalUpdate);
    EXPECT_EQ(info->CurrentBuildVersionUpdateTips, "有新版本");
    EXPECT_TRUE(info->IsInWhiteList);
    EXPECT_EQ(info->SumSize, 2058);
    // Keys come back in document order; sorted by name, Data.dll would be first.
    EXPECT_EQ(info->DllHashs.Keys(), (std::vector<std::string>{"Game.dll", "Data.dll"}));
    EXPECT_EQ(info->DllHashs.At("Game.dll"), (DllInfo{"Game.dll", 2048, "9e10", true, true}));
    EXPECT_EQ(info->DllHashs.At("Data.dll"), (DllInfo{"Data.dll", 10, "77", false, false}));
    const auto again = HotFixVersionInfo::FromJson(info->ToJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ToJson(), info->ToJson());
    // No field is mandatory: an empty object is a valid record without libraries, unlike the empty
    // text refused below.
    EXPECT_EQ(HotFixVersionInfo::FromJson("{}")->DllHashs.Count(), 0u);

    // One case per kind of refusal: no text, a root that is no object, text that is no JSON, a
    // string for a number, a number for a flag, an array for the library map, a number for an
    // entry, and a fractional size. The error string is new for each case, so finding it filled
    // proves that this very call gave a reason.
    for (const char* bad : {"", "[1]", "not json", R"({"SumSize":"big"})", R"({"IsInWhiteList":1})", R"({"DllHashs":[]})",
                            R"({"DllHashs":{"A":3}})", R"({"DllHashs":{"A":{"Size":1.5}}})"}) {
        std::string error;
        EXPECT_FALSE(HotFixVersionInfo::FromJson(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(HotFixVersionInfo, TheUpdateAddressIsTheSettingsHostWithItsPath)
{
    EXPECT_EQ(Launcher::MakeCheckUpdatesUrl("https://updates.example"), "https://updates.example/checkupdate");
    EXPECT_EQ(Launcher::MakeCheckUpdatesUrl("https://updates.example/"), "https://updates.example/checkupdate");
    // An empty host gives an empty address rather than a bare "/checkupdate"; the check takes an
    // empty address to mean that it is not configured.
    EXPECT_EQ(Launcher::MakeCheckUpdatesUrl(""), "");
    EXPECT_TRUE(Launcher().m_CheckUpdatesConfigUrl.empty()) << "no address is built in";
}

TEST_F(LauncherUpdates, TheUpdateCheckPostsTheFormAndKeepsAVersionRecordReply)
{
    Engine::Testing::TempDir serverDir;
    HttpTestServer server;
    ASSERT_TRUE(server.Start(serverDir.Path())) << "cannot start the loopback http server";
    const std::string reply =
        R"({"IsNormalUpdate":true,"DllHashs":{"Game.dll":{"Name":"Game.dll","Size":5,"Md5":"ab"}},"SumSize":5})";
    // Each route has its own prefix, so one server can play every outcome. The 503 reply carries a
    // well-formed record on purpose: only its status can be the reason for turning it down.
    server.SetRoutes({{"POST", "/ok/checkupdate", 200, reply},
                      {"POST", "/bad/checkupdate", 200, "<html>maintenance</html>"},
                      {"POST", "/empty/checkupdate", 200, ""},
                      {"POST", "/down/checkupdate", 503, R"({"IsNormalUpdate":true})"}});
    Engine::WorkerPool workers(harness.GetApp().MainQueue(), 1);
    Engine::HttpClient http(workers);
    launcher.m_ChannelName = "tap";

    Engine::LogCapture log;
    launcher.m_CheckUpdatesConfigUrl = Launcher::MakeCheckUpdatesUrl(server.BaseUrl() + "/ok");
    const std::optional<HotFixVersionInfo> answer = Check(http);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->IsNormalUpdate);
    EXPECT_EQ(answer->DllHashs.At("Game.dll"), (DllInfo{"Game.dll", 5, "ab", false, false}));
    EXPECT_EQ(launcher._hotFixVersion.ToJson(), answer->ToJson()) << "the reply is kept for the library comparison";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "downloadHandlerText:" + reply));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Run on the same data folder after the check, this yields the id the check has just sent, as
    // the body comparison below requires.
    const std::string userId = Engine::DeviceId::LoadOrCreate(harness.DataDir());
    ASSERT_FALSE(userId.empty());
    EXPECT_EQ(requests[0]["method"], "POST");
    // The encoded form is compared as one string, so the order of the fields counts as well as
    // their values.
    EXPECT_EQ(requests[0]["body"],
              Engine::EncodeForm({{"platform", "Android"},
                                  {"channel", "tap"},
                                  {"version", CorvaleBuild::Runtime::BuildConfiguration::Instance().VersionCode()},
                                  {"userId", userId}}));
    // The user id belongs in the request body only; no captured log line may contain it.
    for (const Engine::LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(userId), std::string::npos) << line.text;

    struct Case {
        std::string url;
        const char* warning; // nullptr: none
    };
    // Only an unreadable body and an unconfigured address are expected to warn. An empty reply, an
    // error status and a failed connection give no answer and no warning.
    for (const Case& c : {Case{Launcher::MakeCheckUpdatesUrl(server.BaseUrl() + "/bad"), "CheckServerInfo Post error: "},
                          Case{Launcher::MakeCheckUpdatesUrl(server.BaseUrl() + "/empty"), nullptr},
                          Case{Launcher::MakeCheckUpdatesUrl(server.BaseUrl() + "/down"), nullptr},
                          Case{"http://127.0.0.1:9/checkupdate", nullptr},
                          Case{"", "the update check is not configured (setting update.host is empty)"}}) {
        Engine::LogCapture caseLog;
        launcher.m_CheckUpdatesConfigUrl = c.url;
        EXPECT_FALSE(Check(http)) << c.url;
        EXPECT_EQ(caseLog.Count(Engine::LogLevel::Warning), c.warning ? 1u : 0u) << c.url;
        if (c.warning) {
            EXPECT_TRUE(caseLog.Contains(Engine::LogLevel::Warning, c.warning)) << c.url;
        }
        EXPECT_EQ(launcher._hotFixVersion.ToJson(), answer->ToJson()) << "a failed check keeps the last reply";
    }
    // The first check plus /bad, /empty and /down make four; the port 9 address does not lead to
    // this server.
    EXPECT_EQ(server.Requests().size(), 4u) << "an address that is not configured sends nothing";
}

TEST_F(LauncherUpdates, TheLibraryComparisonListsWhatNeitherRecordHasTheSame)
{
    const HotFixVersionInfo shipped = Record({Dll("A.dll", 1, "a"), Dll("B.dll", 2, "b")});
    ASSERT_TRUE(Engine::AtomicFile::Write(ShippedRecord(), shipped.ToJson()).ok());
    ASSERT_TRUE(Engine::AtomicFile::Write(KeptRecord(), Record({Dll("C.dll", 3, "c"), Dll("B.dll", 2, "old")}).ToJson()).ok());
    launcher._hotFixVersion =
        Record({Dll("C.dll", 3, "c2"), Dll("A.dll", 1, "a"), Dll("D.dll", 4, "d"), Dll("B.dll", 2, "b"), Dll("E.dll", 9, "c")});

    Engine::LogCapture log;
    // C is listed because the kept hash is "c" and the reply says "c2"; D is in neither record. A
    // and B match the shipped record, and B's outdated kept entry does not matter. E has the same
    // hash as the kept C but is still listed, since entries are matched by name. The result
    // follows the reply's order.
    EXPECT_EQ(Names(launcher.CheckDllUpdate()), (std::vector<std::string>{"C.dll", "D.dll", "E.dll"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "localDllFile:" + shipped.ToJson()));

    // A kept record that lists a library the same way is enough.
    ASSERT_TRUE(Engine::AtomicFile::Write(KeptRecord(), Record({Dll("C.dll", 3, "c2"), Dll("D.dll", 5, "d")}).ToJson()).ok());
    // C now matches the kept record. D has the right hash but size 5 instead of 4, so the size
    // must agree too.
    EXPECT_EQ(Names(launcher.CheckDllUpdate()), (std::vector<std::string>{"D.dll", "E.dll"}));

    // Without records every library differs; a damaged record is named in the log and lists nothing.
    std::filesystem::remove(ShippedRecord());
    ASSERT_TRUE(Engine::AtomicFile::Write(KeptRecord(), "{broken").ok());
    Engine::LogCapture damaged;
    EXPECT_EQ(Names(launcher.CheckDllUpdate()), (std::vector<std::string>{"C.dll", "A.dll", "D.dll", "B.dll", "E.dll"}));
    EXPECT_TRUE(damaged.Contains(Engine::LogLevel::Info, "localDllFile:"));
    EXPECT_TRUE(damaged.Contains(Engine::LogLevel::Warning, "Reader error: " + KeptRecord().string()));
}

TEST_F(LauncherUpdates, TheVersionFileIsTheReplyWithoutItsTipsAndFlags)
{
    launcher._hotFixVersion = Record({Dll("Game.dll", 7, "ff")});
    launcher._hotFixVersion.IsNormalUpdate = true;
    launcher._hotFixVersion.IsInWhiteList = true;
    launcher._hotFixVersion.CurrentBuildVersionUpdateTips = "请更新";
    launcher._hotFixVersion.SumSize = 7;

    ASSERT_TRUE(launcher.SaveDllInfoFile().ok());
    const std::optional<std::string> text = Launcher::TextReader(KeptRecord());
    ASSERT_TRUE(text);
    const auto written = HotFixVersionInfo::FromJson(*text);
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->IsNormalUpdate);
    EXPECT_FALSE(written->IsInWhiteList);
    EXPECT_EQ(written->CurrentBuildVersionUpdateTips, "");
    EXPECT_EQ(written->SumSize, 7);
    EXPECT_EQ(written->DllHashs.At("Game.dll"), Dll("Game.dll", 7, "ff"));

    // A file where the folder belongs: the write fails, and says so.
    std::filesystem::remove_all(harness.DataDir() / "Dll");
    // The folder written by the first save has to be removed before a plain file can take its
    // name.
    ASSERT_TRUE(Engine::AtomicFile::Write(harness.DataDir() / "Dll", "not a folder").ok());
    Engine::LogCapture log;
    EXPECT_FALSE(launcher.SaveDllInfoFile().ok());
    // The failure is both returned to the caller and logged, exactly once.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST_F(LauncherUpdates, TheFileReadersGiveWholeFilesOrNothing)
{
    // The length is passed explicitly because the data holds a zero byte, at which a string built
    // from the bare literal would end. Both readers must give all three bytes.
    ASSERT_TRUE(Engine::AtomicFile::Write(content / "Dll" / "a.bin", std::string("\x01\x00\x02", 3)).ok());
    Engine::LogCapture log;
    EXPECT_EQ(Launcher::BytesReader(content / "Dll" / "a.bin"), (std::vector<std::uint8_t>{1, 0, 2}));
    EXPECT_EQ(Launcher::TextReader(content / "Dll" / "a.bin"), std::string("\x01\x00\x02", 3));
    EXPECT_FALSE(Launcher::BytesReader(content / "Dll" / "none.bin"));
    EXPECT_FALSE(Launcher::TextReader(content / "Dll" / "none.txt"));
    EXPECT_EQ(log.Lines().size(), 0u) << "a missing file is no error";

    // A folder exists but cannot be read as a file, so it warns where a missing file stays silent.
    // It shares the log capture above, so the check for zero lines has to come first.
    EXPECT_FALSE(Launcher::TextReader(content / "Dll"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Reader error: "));
}

TEST(LauncherHooks, TheDownloadAndPermissionHooksAgreeAndTheNetworkErrorHookDeclines)
{
    Engine::LogCapture log;
    // Built directly, with no harness or scene: the hooks answer without either.
    Launcher launcher;
    EXPECT_TRUE(launcher.DisplayNeedDownloadDialog(12.5f));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "需要下载12.5mb大小的文件"));
    EXPECT_TRUE(launcher.RequestPermission());
    EXPECT_FALSE(launcher.HandleNetworkError());
}
