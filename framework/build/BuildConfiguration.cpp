/*
 * Turns the JSON resource named by kResource into the build's versions, flags and market platform,
 * and keeps the result for later callers. Instance fills a function-local cache through
 * ResourceSource::ReadRecord, which calls FromJson here and logs the errors it collects; Reset
 * empties that cache so that the next Instance reads again. FromJson starts from a default object
 * and overwrites a field once its value has passed a check, so a bad field costs that field and
 * not the whole record. One name table serves both directions between platform and text.
 */
#include "framework/build/BuildConfiguration.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/build/ResourceSource.h"

#include <algorithm>
#include <array>
#include <climits>

namespace CorvaleBuild::Runtime {

namespace {

// Indexed by the enum's numeric value, so the order must follow MarketPlatform: entry 3 is
// AndroidDomestic, whose value is 3. A new platform needs its name here and a larger array size; a
// size raised without a name leaves a null pointer that ParseMarketPlatform would compare against.
constexpr std::array<const char*, 21> kNames = {
    "None",           "IOS",        "IOSForeign", "AndroidDomestic", "Vivo",  "Oppo",  "C233",  "BaMen", "OppoSuperCasual",
    "AndroidForeign", "HUAWEI",     "Mi",         "C7723",           "QH360", "MEIZU", "YYBao", "NGame", "MFGame",
    "Extension",      "GooglePlay", "TapLib",
};

std::unique_ptr<BuildConfiguration>& Cache()
{
    static std::unique_ptr<BuildConfiguration> cache;
    return cache;
}

} // namespace

const char* MarketPlatformName(MarketPlatform platform)
{
    // A negative value becomes a huge index here, so the one bound check below turns it away as
    // well.
    const auto index = static_cast<std::size_t>(platform);
    return index < kNames.size() ? kNames[index] : "";
}

std::optional<MarketPlatform> ParseMarketPlatform(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) return static_cast<MarketPlatform>(i);
    }
    return std::nullopt;
}

const BuildConfiguration& BuildConfiguration::Instance()
{
    std::unique_ptr<BuildConfiguration>& cache = Cache();
    if (!cache)
        cache = Corvale::Framework::Runtime::ResourceSource::ReadRecord<BuildConfiguration>(
            kResource, "没有读取到BuildConfiguration（{0}），使用默认配置 None 0.0.0");
    return *cache;
}

void BuildConfiguration::Reset()
{
    // References handed out by Instance refer to the object destroyed here, so callers must fetch
    // a new one afterwards.
    Cache().reset();
}

std::string BuildConfiguration::VersionCode() const
{
    return Engine::Format("{0}.{1}.{2}", MainVer, SubVer, BuildVer);
}

bool BuildConfiguration::IsDomestic() const
{
    return MarketPlatform == CorvaleBuild::Runtime::MarketPlatform::AndroidDomestic ||
        MarketPlatform == CorvaleBuild::Runtime::MarketPlatform::IOS;
}

BuildConfiguration BuildConfiguration::FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                                std::vector<Engine::DataError>& errors)
{
    BuildConfiguration config;
    if (!json.is_object()) {
        errors.push_back({file, "", "must be a JSON object"});
        return config;
    }
    auto readInt = [&](const char* key, std::int32_t& out) {
        if (!json.contains(key)) return;
        const auto& v = json[key];
        if (v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX)
            out = v.get<std::int32_t>();
        else errors.push_back({file, std::string("/") + key, "must be a 32-bit integer"});
    };
    auto readBool = [&](const char* key, bool& out) {
        if (!json.contains(key)) return;
        if (json[key].is_boolean()) out = json[key].get<bool>();
        else errors.push_back({file, std::string("/") + key, "must be true or false"});
    };
    readInt("MainVer", config.MainVer);
    readInt("SubVer", config.SubVer);
    readInt("BuildVer", config.BuildVer);
    if (json.contains("MarketPlatform")) {
        const auto& v = json["MarketPlatform"];
        std::optional<CorvaleBuild::Runtime::MarketPlatform> platform;
        // Name or number is accepted: "Vivo" and 4 give the same platform, while 21 is past the
        // table and is reported.
        if (v.is_string()) platform = ParseMarketPlatform(v.get<std::string>());
        else if (v.is_number_integer() && v.get<std::int64_t>() >= 0 &&
                 v.get<std::int64_t>() < static_cast<std::int64_t>(kNames.size()))
            platform = static_cast<CorvaleBuild::Runtime::MarketPlatform>(v.get<int>());
        if (platform) config.MarketPlatform = *platform;
        else errors.push_back({file, "/MarketPlatform", "unknown market platform"});
    }
    readBool("BuildForTest", config.BuildForTest);
    readBool("ShowLog", config.ShowLog);
    readBool("R18", config.R18);
    readBool("HasIAP", config.HasIAP);
    for (const auto& [key, value] : json.items()) {
        // A field read above must be listed here too, or it would be reported as unknown although
        // its value was taken.
        static const std::array<std::string_view, 8> known = {"MainVer",      "SubVer",  "BuildVer", "MarketPlatform",
                                                              "BuildForTest", "ShowLog", "R18",      "HasIAP"};
        if (std::find(known.begin(), known.end(), key) == known.end()) errors.push_back({file, "/" + key, "no such field"});
    }
    return config;
}

} // namespace CorvaleBuild::Runtime
