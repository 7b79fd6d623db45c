/*
 * Runs the asset system against a small content folder written to disk for each test. The loading
 * tests build an Assets over that folder, ask for handles and then call Update, because in the
 * default mode a load finishes there and not in the call that started it. Outcomes are read from
 * the handles, from the captured log and from the counters of requests, reads and parses.
 * Resources and the catalog take shorter paths: a resource load returns its result directly, and
 * the catalog is also loaded alone with its errors collected in a list.
 */
#include "engine/assets/Assets.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

using Engine::AssetHandle;
using Engine::Assets;
using Engine::AssetTestMode;

namespace {

// A small content folder: a catalog, three files and a resource.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Several tests provoke errors on purpose. They stay off the console, but log_ still
        // receives them.
        Engine::Log::SetStderrEnabled(false);
        // The process id and the test name keep tests that run in parallel processes out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
            ("halvek-assets-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was cut short may have left a folder of the same
        // name.
        std::filesystem::remove_all(dir_);
        // Ghost gets an entry here but no file below, so its load passes the catalog and fails at
        // the disk. TalentConfig carries two labels, which lets label queries overlap. The entry
        // order matters too, since LoadAll results are checked by index.
        Write("catalog.json", R"({"entries": [
            {"address": "GeneralConfig", "file": "Config/GeneralConfig.json", "labels": ["Config"]},
            {"address": "TalentConfig", "file": "Config/TalentConfig.json", "labels": ["Config", "zh"]},
            {"address": "ConfirmPanel", "file": "UI/ConfirmPanel.json", "labels": ["UI"]},
            {"address": "Ghost", "file": "UI/Ghost.json", "labels": ["UI"]}
        ]})");
        Write("Config/GeneralConfig.json", R"({"name": "general"})");
        Write("Config/TalentConfig.json", R"({"name": "talent"})");
        Write("UI/ConfirmPanel.json", R"({"name": "Confirm", "children": []})");
        Write("Resources/BuiltInBundle.json", R"({"ChannelName": "test"})");
    }
    void TearDown() override
    {
        // This is a static setting that outlives the fixture, so it has to be put back for the
        // tests that follow.
        Engine::Log::SetStderrEnabled(true);
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& file, const std::string& text)
    {
        // A failed ASSERT returns from this helper only, and the test body carries on. Missing
        // parent folders such as Config are created by the write itself.
        ASSERT_TRUE(Engine::AtomicFile::Write(dir_ / file, text).ok());
    }

    std::filesystem::path dir_;
    // Built before SetUp and destroyed after TearDown, so it covers the whole test, including the
    // construction of an Assets.
    Engine::LogCapture log_;
};

std::string NameOf(const AssetHandle<nlohmann::ordered_json>& h)
{
    return h.Result() ? (*h.Result())["name"].get<std::string>() : "<none>";
}

} // namespace

TEST_F(AssetsTest, ALoadCompletesAtTheNextUpdateAndRunsItsCallbacksThere)
{
    Assets assets(dir_);
    auto handle = assets.Load<nlohmann::ordered_json>("ConfirmPanel");
    int calls = 0;
    handle.OnCompleted([&](const AssetHandle<nlohmann::ordered_json>& h) {
        ++calls;
        EXPECT_EQ(NameOf(h), "Confirm");
    });
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(calls, 0);
    assets.Update();
    EXPECT_TRUE(handle.Succeeded());
    EXPECT_EQ(calls, 1);
    // A callback added after completion runs at once.
    handle.OnCompleted([&](const AssetHandle<nlohmann::ordered_json>&) { ++calls; });
    EXPECT_EQ(calls, 2);
    // Another update must not run either callback a second time, so the count stays at 2.
    assets.Update();
    EXPECT_EQ(calls, 2);
}

TEST_F(AssetsTest, ALoadStartedByACallbackCompletesOneUpdateLater)
{
    Assets assets(dir_);
    // Declared outside the callback so that the handle it stores is still there for the checks
    // below.
    AssetHandle<std::string> second;
    auto first = assets.Load<std::string>("GeneralConfig");
    first.OnCompleted([&](const AssetHandle<std::string>&) { second = assets.Load<std::string>("TalentConfig"); });
    assets.Update();
    ASSERT_TRUE(second.IsValid());
    // The new load does not join the update that is running, so a chain of such callbacks advances
    // one step per update.
    EXPECT_FALSE(second.IsDone());
    assets.Update();
    EXPECT_TRUE(second.Succeeded());
    EXPECT_EQ(*second.Result(), R"({"name": "talent"})");
}

TEST_F(AssetsTest, TestModesCompleteAtOnceHoldOrFail)
{
    Assets assets(dir_);
    assets.SetTestMode(AssetTestMode::Immediate);
    EXPECT_TRUE(assets.Load<std::string>("GeneralConfig").Succeeded());

    assets.SetTestMode(AssetTestMode::Held);
    auto held = assets.Load<std::string>("GeneralConfig");
    for (int i = 0; i < 5; ++i) assets.Update();
    EXPECT_FALSE(held.IsDone());
    EXPECT_EQ(assets.HeldCount(), 1u);
    // Releasing does not complete the load by itself. It goes back to waiting for an update, hence
    // the check on both sides of the next Update.
    assets.ReleaseHeld();
    EXPECT_FALSE(held.IsDone());
    assets.Update();
    EXPECT_TRUE(held.Succeeded());

    assets.SetTestMode(AssetTestMode::NextUpdate);
    // A mode set for one address wins over the general one: ConfirmPanel fails while TalentConfig
    // still loads in the same update.
    assets.SetTestMode("ConfirmPanel", AssetTestMode::Fail);
    auto failing = assets.Load<std::string>("ConfirmPanel");
    auto normal = assets.Load<std::string>("TalentConfig");
    assets.Update();
    EXPECT_EQ(failing.Status(), Engine::AssetStatus::Failed);
    EXPECT_TRUE(normal.Succeeded());
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Error, "test mode fails the load of the asset ConfirmPanel"));
}

TEST_F(AssetsTest, AMissingAddressOrFileLogsAnErrorAndFailsTheHandle)
{
    Assets assets(dir_);
    auto missing = assets.Load<std::string>("NoSuchPanel");
    auto ghost = assets.Load<std::string>("Ghost");  // in the catalog, not on disk
    // A type without a loader compiles and shows up as a failed handle at run time, with a null
    // result.
    auto broken = assets.Load<int>("GeneralConfig"); // no loader for int
    assets.Update();
    EXPECT_EQ(missing.Status(), Engine::AssetStatus::Failed);
    EXPECT_EQ(missing.Error(), "asset not found: NoSuchPanel");
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Error, "asset not found: NoSuchPanel"));
    EXPECT_EQ(ghost.Status(), Engine::AssetStatus::Failed);
    EXPECT_NE(ghost.Error().find("cannot load Ghost"), std::string::npos);
    EXPECT_EQ(broken.Status(), Engine::AssetStatus::Failed);
    EXPECT_EQ(broken.Result(), nullptr);
}

TEST_F(AssetsTest, LoadAllTakesTheAssetsWithEveryLabelInCatalogOrder)
{
    Assets assets(dir_);
    auto config = assets.LoadAll<nlohmann::ordered_json>({"Config"});
    auto chinese = assets.LoadAll<nlohmann::ordered_json>({"Config", "zh"});
    // Both labels exist, but no single entry has the two together. A query that matches nothing
    // fails instead of succeeding with an empty list.
    auto none = assets.LoadAll<nlohmann::ordered_json>({"Config", "UI"});
    assets.Update();
    ASSERT_TRUE(config.Succeeded());
    ASSERT_EQ(config.Result()->size(), 2u);
    EXPECT_EQ((*config.Result())[0].address, "GeneralConfig");
    EXPECT_EQ((*(*config.Result())[1].asset)["name"], "talent");
    ASSERT_TRUE(chinese.Succeeded());
    ASSERT_EQ(chinese.Result()->size(), 1u);
    EXPECT_EQ((*chinese.Result())[0].address, "TalentConfig");
    EXPECT_EQ(none.Status(), Engine::AssetStatus::Failed);
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Error, "no asset carries all the labels Config, UI"));
}

TEST_F(AssetsTest, ReleasingStopsCallbacksEvenFromInsideOne)
{
    Assets assets(dir_);
    auto released = assets.Load<std::string>("GeneralConfig");
    bool releasedRan = false;
    released.OnCompleted([&](const AssetHandle<std::string>&) { releasedRan = true; });
    auto self = assets.Load<std::string>("TalentConfig");
    int selfCalls = 0;
    // The handle is captured by reference, so the callback releases the very handle whose
    // callbacks are being run. The second callback is then dropped, which leaves selfCalls at 1,
    // not 2.
    self.OnCompleted([&](const AssetHandle<std::string>&) {
        ++selfCalls;
        self.Release();
    });
    self.OnCompleted([&](const AssetHandle<std::string>&) { ++selfCalls; });
    released.Release();
    EXPECT_FALSE(released.IsValid());
    assets.Update();
    EXPECT_FALSE(releasedRan);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_FALSE(self.IsValid());
}

TEST_F(AssetsTest, LayersRegisterHowTheirTypesAreMade)
{
    struct Template {
        std::string name;
        std::size_t children = 0;
    };
    Assets assets(dir_);
    assets.RegisterLoader<Template>([](const Engine::AssetFile& file) {
        // With exceptions turned off, bad JSON comes back as a discarded value, which is not an
        // object and so falls into the error return below.
        auto json = nlohmann::json::parse(file.Text(), nullptr, false);
        if (!json.is_object() || !json.contains("children")) return Engine::AssetLoad<Template>{nullptr, "not a widget tree"};
        return Engine::AssetLoad<Template>{std::make_shared<const Template>(Template{json["name"], json["children"].size()}), {}};
    });
    auto panel = assets.Load<Template>("ConfirmPanel");
    auto notATemplate = assets.Load<Template>("GeneralConfig");
    assets.Update();
    ASSERT_TRUE(panel.Succeeded());
    EXPECT_EQ(panel.Result()->name, "Confirm");
    // The loader supplies just the reason; the address is put in front of it by Assets.
    EXPECT_EQ(notATemplate.Error(), "cannot load GeneralConfig: not a widget tree");

    // A live asset is shared by later loads.
    auto again = assets.Load<Template>("ConfirmPanel");
    assets.Update();
    // Comparing the pointers proves that it is the same object and not an equal copy.
    EXPECT_EQ(again.Result().get(), panel.Result().get());
}

TEST_F(AssetsTest, ALiveAssetIsServedWithoutBeingReadOrParsedAgain)
{
    Assets assets(dir_);
    auto held = assets.Load<nlohmann::ordered_json>("ConfirmPanel");
    assets.Update();
    ASSERT_TRUE(held.Succeeded());
    for (int i = 0; i < 5; ++i) {
        auto again = assets.Load<nlohmann::ordered_json>("ConfirmPanel");
        assets.Update();
        EXPECT_EQ(again.Result().get(), held.Result().get());
    }
    // One request for held and five from the loop make 6, while the file was read and parsed once.
    EXPECT_EQ(assets.Counts().requests, 6u);
    EXPECT_EQ(assets.Counts().reads, 1u);
    EXPECT_EQ(assets.Counts().parses, 1u);

    // Once nobody holds it, the next load reads and parses the file again.
    held.Release();
    // The handles made in the loop are already out of scope, so held was the last one keeping the
    // asset alive.
    auto later = assets.Load<nlohmann::ordered_json>("ConfirmPanel");
    assets.Update();
    EXPECT_TRUE(later.Succeeded());
    EXPECT_EQ(assets.Counts().reads, 2u);
    EXPECT_EQ(assets.Counts().parses, 2u);

    // A file that cannot be read is a read without a parse.
    auto ghost = assets.Load<nlohmann::ordered_json>("Ghost");
    assets.Update();
    EXPECT_EQ(ghost.Status(), Engine::AssetStatus::Failed);
    // The counters are running totals: two reads of ConfirmPanel plus the failed one of Ghost make
    // 3.
    EXPECT_EQ(assets.Counts().reads, 3u);
    EXPECT_EQ(assets.Counts().parses, 2u);
}

TEST_F(AssetsTest, TheLocationHookDecidesWhereEntriesAreRead)
{
    Write("RemoteBundle/Config/GeneralConfig.json", R"({"name": "redirected"})");
    Assets assets(dir_);
    // The returned path is the one that gets read. Handing back location.path leaves an entry
    // where it was, as TalentConfig shows.
    assets.SetLocationTransform([&](const Engine::AssetLocation& location) {
        return location.address == "GeneralConfig" ? dir_ / "RemoteBundle" / location.file : location.path;
    });
    auto redirected = assets.Load<nlohmann::ordered_json>("GeneralConfig");
    auto plain = assets.Load<nlohmann::ordered_json>("TalentConfig");
    assets.Update();
    EXPECT_EQ(NameOf(redirected), "redirected");
    EXPECT_EQ(NameOf(plain), "talent");
}

TEST_F(AssetsTest, ResourcesLoadAtOnceByPathWithoutExtension)
{
    Assets assets(dir_);
    auto bundle = assets.LoadResource<nlohmann::ordered_json>("BuiltInBundle");
    ASSERT_TRUE(bundle.Ok()) << bundle.error;
    EXPECT_EQ((*bundle.asset)["ChannelName"], "test");
    EXPECT_EQ(assets.LoadResource<std::string>("Missing").error, "resource not found: Missing");
    // The catalog does exist one level above Resources, yet the error is about the path and not
    // about a missing file: climbing out of the folder is refused.
    EXPECT_EQ(assets.LoadResource<std::string>("../catalog.json").error, "not a resource path: ../catalog.json");
}

TEST_F(AssetsTest, BadCatalogEntriesAreReportedWithTheirPointerAndSkipped)
{
    // Replaces the fixture's catalog. None of the files named here exist, and Good is still
    // accepted, so loading the catalog does not look for them.
    Write("catalog.json", R"({"entries": [
        {"address": "Good", "file": "a.json"},
        {"address": 3, "file": "b.json"},
        {"address": "Escape", "file": "../outside.json"},
        {"address": "Good", "file": "c.json"},
        {"file": "d.json", "labels": ["x", 2]}
    ]})");
    std::vector<Engine::DataError> errors;
    const auto catalog = Engine::AssetCatalog::Load(dir_, errors);
    ASSERT_EQ(catalog.Entries().size(), 1u);
    std::vector<std::string> lines;
    for (const auto& e : errors) lines.push_back(e.ToString());
    // Four bad entries give five errors, because the last one is wrong in two places and checking
    // goes on after the first. The pointers count from 0 in the original array, skipped entries
    // included.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "catalog.json: /entries/1/address: expected a string, found number",
                  "catalog.json: /entries/2/file: the file must be a path inside the content folder: ../outside.json",
                  "catalog.json: /entries/3/address: the address Good is already used",
                  "catalog.json: /entries/4/address: missing a string",
                  "catalog.json: /entries/4/labels/1: expected a string",
              }));
}
