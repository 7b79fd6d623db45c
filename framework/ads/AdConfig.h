#pragma once

#include "framework/build/BuildConfiguration.h"

#include <memory>
#include <optional>
#include <string>

namespace Corvale::Framework::Runtime {

// A market's ad configuration, from the resource "Config/Ad/<name>". Only the first request loads: the
// asset it found (or none) is what every later request gets, whatever platform it names.
class AdConfig {
public:
    std::string Name; // the resource's name ("ATSDK_Android")
    std::string AppId;
    std::string AppKey;
    std::string BannerId;
    std::string InterstitialId;
    std::string RewardVideoId;
    bool ShowSplash = false;
    std::string SplashId;

    // Null when the market has no ad configuration (logged as "没找到广告配置").
    static const AdConfig* Instance(CorvaleBuild::Runtime::MarketPlatform platform);
    static void Reset();

    // The resource path a market's configuration lives at; nullopt for the markets without one.
    static std::optional<std::string> ResourcePath(CorvaleBuild::Runtime::MarketPlatform platform);
};

} // namespace Corvale::Framework::Runtime
