#include "framework/build/BuildConfiguration.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "framework/ads/AdConfig.h"
#include "framework/build/ResourceSource.h"
#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using CorvaleBuild::Runtime::BuildConfiguration;
using CorvaleBuild::Runtime::MarketPlatform;
using Corvale::Framework::Runtime::AdConfig;
using Corvale::Framework::Runtime::ResourceSource;

namespace {

class ResourceFixture : public ::testing::Test {
protected:
    ResourceFixture()
    {
        std::filesystem::create_directories(dir.Path() / "Resources/Config/Ad");
        std::ofstream(dir.Path() / "catalog.json") << R"({"entries": []})";
        assets = std::make_unique<Engine::Assets>(dir.Path());
        ResourceSource::Use(assets.get());
        BuildConfiguration::Reset();
        AdConfig::Reset();
    }
    ~ResourceFixture() override
    {
        ResourceSource::Use(nullptr);
        BuildConfiguration::Reset();
        AdConfig::Reset();
    }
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
    const auto config = BuildConfiguration::FromJson(
        nlohmann::ordered_json::parse(R"({"MainVer": 1.5, "MarketPlatform": "Android", "R18": 1, "Extra": 0, "SubVer": 4})"),
        "Resources/BuildConfiguration.json", errors);
    EXPECT_EQ(config.SubVer, 4);
    EXPECT_EQ(config.MainVer, 0);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].location, "/MainVer");
    EXPECT_EQ(errors[1].location, "/MarketPlatform");
    EXPECT_EQ(errors[3].location, "/Extra");
    EXPECT_EQ(BuildConfiguration::FromJson(nlohmann::ordered_json::parse(R"({"MarketPlatform": 3})"), "f", errors).IsDomestic(),
              true);
}

TEST_F(ResourceFixture, AdConfigFollowsTheMarketTableAndKeepsTheFirst)
{
    Write("Config/Ad/ATSDK_Android.json", R"({"AppId": "a1", "RewardVideoId": "rv"})");
    Write("Config/Ad/Vivo.json", R"({"AppId": "v"})");
    const AdConfig* config = AdConfig::Instance(MarketPlatform::HUAWEI);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Name, "ATSDK_Android");
    EXPECT_EQ(config->AppId, "a1");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "HUAWEI"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Current AdConfig.Name is :ATSDK_Android"));
    log.Clear();
    EXPECT_EQ(AdConfig::Instance(MarketPlatform::Vivo), config);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourceFixture, MarketsWithoutAdConfigLogAndGiveNull)
{
    for (MarketPlatform platform : {MarketPlatform::GooglePlay, MarketPlatform::None, MarketPlatform::Mi}) {
        log.Clear();
        EXPECT_EQ(AdConfig::Instance(platform), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, CorvaleBuild::Runtime::MarketPlatformName(platform)));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "没找到广告配置"));
    }
}

TEST(AdConfigTable, ResourcePaths)
{
    const std::pair<MarketPlatform, const char*> cases[] = {
        {MarketPlatform::IOS, "Config/Ad/ATSDK_IOS"},       {MarketPlatform::AndroidDomestic, "Config/Ad/ATSDK_Android"},
        {MarketPlatform::OppoSuperCasual, "Config/Ad/Oppo"}, {MarketPlatform::QH360, "Config/Ad/360"},
        {MarketPlatform::C7723, "Config/Ad/ATSDK_C7723"},    {MarketPlatform::MFGame, "Config/Ad/MFGame"},
    };
    for (const auto& [platform, path] : cases) EXPECT_EQ(AdConfig::ResourcePath(platform), path);
    for (MarketPlatform none : {MarketPlatform::None, MarketPlatform::BaMen, MarketPlatform::Extension,
                                MarketPlatform::GooglePlay, MarketPlatform::TapLib})
        EXPECT_FALSE(AdConfig::ResourcePath(none));
    EXPECT_EQ(CorvaleBuild::Runtime::ParseMarketPlatform("TapLib"), MarketPlatform::TapLib);
    EXPECT_FALSE(CorvaleBuild::Runtime::ParseMarketPlatform("tapLib"));
}
