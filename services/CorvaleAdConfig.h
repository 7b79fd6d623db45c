#pragma once

#include "engine/io/DataError.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace CorvaleMultiAd {

// One ad network of the runtime's configuration.
struct SingleAdConfig {
    // The adapter's key: "TapAdPlatform" or "AnyThinkPlatform"; any other name has no adapter.
    std::string AdName;
    // The weight; records of 0 or less are never used. The weighted pick rewrites it to a percentage.
    int Rate = 0;
    // Passed to the adapter's Init; settings, empty in the repository.
    std::string AppId;
    std::string AppKey;
    // The first rewarded-video placement id.
    std::string RewardVideoId;
    // "RewardIDList": further placement ids joined by '_'; "setLogDebug" (AnyThinkPlatform): a boolean
    // in text; every other entry goes to the adapter unchanged.
    std::map<std::string, std::string> ExtraConfig;

    // The same record with Rate = configRate.
    SingleAdConfig Clone(int configRate) const;
};

// The network list; its order is the order of the weighted walk and of look-ups by name.
struct CorvaleAdConfig {
    std::vector<SingleAdConfig> AllAdConfigs;

    // Reads {"AllAdConfigs": [{"AdName", "Rate", "AppId", "AppKey", "RewardVideoId", "ExtraConfig"}]};
    // each bad field is reported (file and JSON pointer) and keeps its default.
    static CorvaleAdConfig FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                    std::vector<Engine::DataError>& errors);
};

// The remote rate file: {"AdRate": {"<AdName>": weight, ...}, ...}; other members are ignored.
struct RemoteAdRateConfig {
    // In file order.
    std::vector<std::pair<std::string, int>> AdRate;

    // Nothing, with `error` set, for a body that is no JSON object, an "AdRate" that is missing, null
    // or no object, or a weight that is no integer.
    static std::optional<RemoteAdRateConfig> Parse(const std::string& body, std::string* error = nullptr);
};

} // namespace CorvaleMultiAd
