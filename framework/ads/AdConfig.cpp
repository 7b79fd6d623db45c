/*
 * Picks a market's ad settings resource, loads it once and keeps the result for the whole process.
 * Instance asks ResourcePath for the path, reads the JSON there and stores the filled AdConfig in
 * a function-local static. Later calls return that same object until Reset drops it.
 */
#include "framework/ads/AdConfig.h"

#include "engine/core/Log.h"
#include "framework/build/ResourceSource.h"

namespace Corvale::Framework::Runtime {

namespace {

struct Cache {
    std::unique_ptr<AdConfig> config;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

// A missing key or a value that is not a string yields an empty string. The contains test comes
// first because indexing a const JSON object with an absent key is undefined.
std::string Text(const nlohmann::ordered_json& json, const char* key)
{
    return json.contains(key) && json[key].is_string() ? json[key].get<std::string>() : std::string();
}

} // namespace

std::optional<std::string> AdConfig::ResourcePath(CorvaleBuild::Runtime::MarketPlatform platform)
{
    using M = CorvaleBuild::Runtime::MarketPlatform;
    // Stays null for the markets that only break, which is what turns into nullopt below.
    const char* name = nullptr;
    switch (platform) {
    case M::IOS: name = "ATSDK_IOS"; break;
    case M::IOSForeign: name = "ATSDK_IOSForeign"; break;
    case M::AndroidDomestic:
    case M::HUAWEI: name = "ATSDK_Android"; break;
    case M::Vivo: name = "Vivo"; break;
    case M::Oppo:
    case M::OppoSuperCasual: name = "Oppo"; break;
    case M::C233: name = "C233"; break;
    case M::AndroidForeign: name = "ATSDK_AndroidForeign"; break;
    case M::Mi: name = "Mi"; break;
    case M::C7723: name = "ATSDK_C7723"; break;
    case M::QH360: name = "360"; break;
    case M::MEIZU: name = "MEIZU"; break;
    case M::YYBao: name = "YYBao"; break;
    case M::NGame: name = "NGame"; break;
    case M::MFGame: name = "MFGame"; break;
    case M::None:
    case M::BaMen:
    case M::Extension:
    case M::GooglePlay:
    case M::TapLib: break;
    }
    if (!name) return std::nullopt;
    return std::string("Config/Ad/") + name;
}

const AdConfig* AdConfig::Instance(CorvaleBuild::Runtime::MarketPlatform platform)
{
    Cache& cache = TheCache();
    // Only a successful load is kept: after a miss the next call tries again, possibly for another
    // platform.
    if (cache.config) return cache.config.get();
    if (const std::optional<std::string> path = ResourcePath(platform)) {
        if (std::optional<nlohmann::ordered_json> json = ResourceSource::LoadJson(*path); json && json->is_object()) {
            auto config = std::make_unique<AdConfig>();
            // Keeps what follows the last slash, so "Config/Ad/Vivo" gives "Vivo".
            config->Name = path->substr(path->rfind('/') + 1);
            config->AppId = Text(*json, "AppId");
            config->AppKey = Text(*json, "AppKey");
            config->BannerId = Text(*json, "BannerId");
            config->InterstitialId = Text(*json, "InterstitialId");
            config->RewardVideoId = Text(*json, "RewardVideoId");
            // Only a JSON boolean counts; the string "true" leaves the splash off.
            config->ShowSplash =
                json->contains("ShowSplash") && (*json)["ShowSplash"].is_boolean() && (*json)["ShowSplash"].get<bool>();
            config->SplashId = Text(*json, "SplashId");
            cache.config = std::move(config);
        }
    }
    Engine::Log::Info(CorvaleBuild::Runtime::MarketPlatformName(platform));
    if (!cache.config) Engine::Log::Error("没找到广告配置");
    else Engine::Log::Info("Current AdConfig.Name is :" + cache.config->Name);
    return cache.config.get();
}

// Destroys the stored configuration, so pointers obtained from Instance must not be used
// afterwards.
void AdConfig::Reset()
{
    TheCache() = Cache{};
}

} // namespace Corvale::Framework::Runtime
