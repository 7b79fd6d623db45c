/*
 * Checks how the build, channel and ad configurations are read from JSON resources, kept after the
 * first read, and replaced by defaults when a file or field is bad. ResourceFixture points the
 * shared resource source at a temporary directory and clears the three cached instances around
 * each test. A test writes its file first, because the first Instance call fixes what later calls
 * return. The FromJson tests skip the files and compare the reported errors by their JSON pointer.
 */
#include "framework/build/BuildConfiguration.h"
#include "framework/build/ChannelSetting.h"
#include "framework/build/FrameworkContentChecks.h"

#include "FrameworkTestSupport.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "framework/ads/AdConfig.h"
#include "framework/build/ResourceSource.h"

#include <gtest/gtest.h>

#include <fstream>

using Corvale::Framework::Runtime::AdConfig;
using Corvale::Framework::Runtime::CheckBuildConfiguration;
using Corvale::Framework::Runtime::ResourceSource;
using CorvaleBuild::Runtime::BuildConfiguration;
using CorvaleBuild::Runtime::BuildSetting;
using CorvaleBuild::Runtime::ChannelConfig;
using CorvaleBuild::Runtime::ChannelSetting;
using CorvaleBuild::Runtime::MarketPlatform;

namespace {

// The configurations are process-wide, so state left by one test would leak into the next. The
// caches are therefore reset both when the fixture is built and when it is torn down.
class ResourceFixture : public ::testing::Test {
protected:
    ResourceFixture()
    {
        std::filesystem::create_directories(dir.Path() / "Resources/Config/Ad");
        // The empty catalogue is written before the asset store is opened on the directory.
        std::ofstream(dir.Path() / "catalog.json") << R"({"entries": []})";
        assets = std::make_unique<Engine::Assets>(dir.Path());
        ResourceSource::Use(assets.get());
        BuildConfiguration::Reset();
        ChannelSetting::Reset();
        AdConfig::Reset();
    }
    ~ResourceFixture() override
    {
        // This body runs before the members are destroyed, so the shared source lets go of the
        // asset store while it still exists.
        ResourceSource::Use(nullptr);
        BuildConfiguration::Reset();
        ChannelSetting::Reset();
        AdConfig::Reset();
    }
    // The path is relative to Resources. Only Config/Ad has been created below it, and an ofstream
    // does not create directories. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next line reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir.Path() / "Resources" / path) << text; }

    FrameworkTesting::TempDir dir;
    std::unique_ptr<Engine::Assets> assets;
    Engine::LogCapture log;
};

} // namespace

TEST_F(ResourceFixture, BuildConfigurationReadsTheResourceOnce)
{
    Write("BuildConfiguration.json", R"({"MainVer": 1, "SubVer": 2, "BuildVer": 3, "MarketPlatform": "HUAWEI",
                                         "BuildForTest": true, "ShowLog": false, "R18": false, "HasIAP": false})");
    const BuildConfiguration& config = BuildConfiguration::Instance();
    EXPECT_EQ(config.VersionCode(), "1.2.3");
    EXPECT_EQ(config.MarketPlatform, MarketPlatform::HUAWEI);
    EXPECT_TRUE(config.BuildForTest);
    EXPECT_FALSE(config.IsDomestic());
    // With the file gone, the second call can succeed only from the cached instance, and the
    // matching address shows that it is the same object.
    std::filesystem::remove(dir.Path() / "Resources/BuildConfiguration.json");
    EXPECT_EQ(&BuildConfiguration::Instance(), &config);
}

TEST_F(ResourceFixture, AMissingBuildConfigurationLogsAndStandsInWithNone)
{
    const BuildConfiguration& config = BuildConfiguration::Instance();
    EXPECT_EQ(config.MarketPlatform, MarketPlatform::None);
    EXPECT_EQ(config.VersionCode(), "0.0.0");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST(BuildConfigurationJson, BadFieldsAreReportedAndKeepTheirDefaults)
{
    std::vector<Engine::DataError> errors;
    // Four of the five fields are wrong in different ways: 1.5 is not an integer, Android is not a
    // market name, 1 is not a boolean and Extra is unknown. SubVer comes last and is still read,
    // so one bad field does not end the parse.
    const auto config = BuildConfiguration::FromJson(
        nlohmann::ordered_json::parse(R"({"MainVer": 1.5, "MarketPlatform": "Android", "R18": 1, "Extra": 0, "SubVer": 4})"),
        "Resources/BuildConfiguration.json", errors);
    EXPECT_EQ(config.SubVer, 4);
    EXPECT_EQ(config.MainVer, 0);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].location, "/MainVer");
    EXPECT_EQ(errors[1].location, "/MarketPlatform");
    EXPECT_EQ(errors[3].location, "/Extra");
    // A number is no market name either, so the market keeps its default, and IsDomestic is true
    // for the resulting configuration.
    EXPECT_EQ(BuildConfiguration::FromJson(nlohmann::ordered_json::parse(R"({"MarketPlatform": 3})"), "f", errors).IsDomestic(),
              true);
}

TEST_F(ResourceFixture, ChannelSettingLoadsOnFirstUseAndKeepsIt)
{
    Write("ChannelSetting.json", R"({"BuildSetting": {"Development": true, "IncrementVersionCodeAfterBuild": false}})");
    const ChannelSetting& setting = ChannelSetting::Instance();
    EXPECT_TRUE(setting.BuildSetting.Development);
    EXPECT_FALSE(setting.BuildSetting.IncrementVersionCodeAfterBuild);
    EXPECT_FALSE(setting.BuildSetting.BuildAppBundle);
    std::filesystem::remove(dir.Path() / "Resources/ChannelSetting.json");
    EXPECT_EQ(&ChannelSetting::Instance(), &setting);
    EXPECT_TRUE(log.Lines().empty());

    // The cached setting would hide the removed file, so it is dropped to force a new read. The
    // earlier reference is not used after this point.
    ChannelSetting::Reset();
    EXPECT_EQ(ChannelSetting::Instance().BuildSetting, BuildSetting{}) << "a missing resource: the defaults";
    // This default is true while the file above said false, so the comparison with the defaults
    // proves that nothing of the old setting survived.
    EXPECT_TRUE(BuildSetting{}.IncrementVersionCodeAfterBuild);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ChannelSetting"));
}

TEST_F(ResourceFixture, TheShippedChannelSettingReads)
{
    Engine::Assets content(HALVEK_CONTENT_DIR);
    ResourceSource::Use(&content);
    // Called only to trigger the load. A missing or malformed resource would show up as a logged
    // error.
    ChannelSetting::Instance();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    // The local asset store dies when the test body ends, before the fixture's destructor runs, so
    // the source is pointed back at the fixture's store first.
    ResourceSource::Use(assets.get());
}

TEST(ChannelJson, BadFieldsAreReportedWithTheirPointerAndKeepTheirDefaults)
{
    std::vector<Engine::DataError> errors;
    const ChannelConfig config = ChannelConfig::FromJson(
        nlohmann::ordered_json::parse(
            R"({"Name": "Vivo", "ApplicationIdentifier": 7, "Settings": {"ShowSplash": true, "Development": "yes", "Fast": true}})"),
        "channel.json", errors);
    EXPECT_EQ(config.Name, "Vivo");
    EXPECT_EQ(config.ApplicationIdentifier, "");
    EXPECT_TRUE(config.Settings.ShowSplash);
    EXPECT_FALSE(config.Settings.Development);
    // Collecting the locations lets one comparison check the number of errors, their order and the
    // nested pointers such as /Settings/Fast.
    std::vector<std::string> where;
    for (const auto& e : errors) where.push_back(e.location);
    EXPECT_EQ(where, (std::vector<std::string>{"/ApplicationIdentifier", "/Settings/Development", "/Settings/Fast"}));

    errors.clear();
    // An array where an object is expected gives one error for the whole member, and the unknown
    // key beside it is still reported.
    ChannelSetting::FromJson(nlohmann::ordered_json::parse(R"({"BuildSetting": [], "Other": 1})"), "f", errors);
    where.clear();
    for (const auto& e : errors) where.push_back(e.location);
    EXPECT_EQ(where, (std::vector<std::string>{"/BuildSetting", "/Other"}));
}

TEST_F(ResourceFixture, TheContentCheckReadsBothBuildResources)
{
    Write("BuildConfiguration.json", R"({"MainVer": 1})");
    Engine::ContentContext context;
    context.contentDir = dir.Path();
    std::vector<Engine::DataError> errors;
    // A missing channel setting is no error for the content check, although
    // ChannelSetting::Instance logs one in the same situation.
    CheckBuildConfiguration(context, errors);
    EXPECT_TRUE(errors.empty()) << "no channel setting: its defaults stand in";

    Write("ChannelSetting.json", R"({"BuildSetting": {"Development": "yes"}})");
    CheckBuildConfiguration(context, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "Resources/ChannelSetting.json");
    EXPECT_EQ(errors[0].location, "/BuildSetting/Development");
}

TEST_F(ResourceFixture, AdConfigFollowsTheMarketTableAndKeepsTheFirst)
{
    Write("Config/Ad/ATSDK_Android.json", R"({"AppId": "a1", "RewardVideoId": "rv"})");
    Write("Config/Ad/Vivo.json", R"({"AppId": "v"})");
    // HUAWEI has no file of its own and shares ATSDK_Android. The JSON holds no name, so Name has
    // to come from the resource that was read.
    const AdConfig* config = AdConfig::Instance(MarketPlatform::HUAWEI);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Name, "ATSDK_Android");
    EXPECT_EQ(config->AppId, "a1");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "HUAWEI"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Current AdConfig.Name is :ATSDK_Android"));
    log.Clear();
    // Once a configuration is loaded the platform argument no longer matters. Vivo has its own
    // file here, yet the first result comes back and nothing is logged.
    EXPECT_EQ(AdConfig::Instance(MarketPlatform::Vivo), config);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourceFixture, MarketsWithoutAdConfigLogAndGiveNull)
{
    // The fixture resets nothing between these rounds, so the fresh messages for each platform
    // show that a failed lookup is not kept and the next call tries again.
    for (MarketPlatform platform : {MarketPlatform::GooglePlay, MarketPlatform::None, MarketPlatform::Mi}) {
        log.Clear();
        EXPECT_EQ(AdConfig::Instance(platform), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, CorvaleBuild::Runtime::MarketPlatformName(platform)));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "没找到广告配置"));
    }
}

TEST_F(ResourceFixture, TheShippedPackCarriesTheAdConfigurationOfItsMarket)
{
    Engine::Assets content(HALVEK_CONTENT_DIR);
    ResourceSource::Use(&content);
    // The market comes from the shipped build configuration, so this test follows the pack when
    // its market changes.
    const MarketPlatform market = BuildConfiguration::Instance().MarketPlatform;
    const AdConfig* config = AdConfig::Instance(market);
    ASSERT_TRUE(config) << CorvaleBuild::Runtime::MarketPlatformName(market);
    // The fallback to an empty string turns a market without a path into a failed comparison
    // instead of an access to an empty optional.
    EXPECT_EQ("Config/Ad/" + config->Name, AdConfig::ResourcePath(market).value_or(""));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
    ResourceSource::Use(assets.get());
}

TEST(AdConfigTable, ResourcePaths)
{
    // The paths cannot be derived from the enumerator names: OppoSuperCasual uses Oppo, QH360 uses
    // 360, and some names carry an ATSDK_ prefix while MFGame does not.
    const std::pair<MarketPlatform, const char*> cases[] = {
        {MarketPlatform::IOS, "Config/Ad/ATSDK_IOS"},        {MarketPlatform::AndroidDomestic, "Config/Ad/ATSDK_Android"},
        {MarketPlatform::OppoSuperCasual, "Config/Ad/Oppo"}, {MarketPlatform::QH360, "Config/Ad/360"},
        {MarketPlatform::C7723, "Config/Ad/ATSDK_C7723"},    {MarketPlatform::MFGame, "Config/Ad/MFGame"},
    };
    for (const auto& [platform, path] : cases) EXPECT_EQ(AdConfig::ResourcePath(platform), path);
    for (MarketPlatform none : {MarketPlatform::None, MarketPlatform::BaMen, MarketPlatform::Extension,
                                MarketPlatform::GooglePlay, MarketPlatform::TapLib})
        EXPECT_FALSE(AdConfig::ResourcePath(none));
    EXPECT_EQ(CorvaleBuild::Runtime::ParseMarketPlatform("TapLib"), MarketPlatform::TapLib);
    // Market names are matched with their exact case.
    EXPECT_FALSE(CorvaleBuild::Runtime::ParseMarketPlatform("tapLib"));
}
