#pragma once

#include "engine/io/DataError.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaleBuild::Runtime {

// The store or channel a build is made for. Stored by name in the resource.
enum class MarketPlatform : int {
    None,
    IOS,
    IOSForeign,
    AndroidDomestic,
    Vivo,
    Oppo,
    C233,
    BaMen,
    OppoSuperCasual,
    AndroidForeign,
    HUAWEI,
    Mi,
    C7723,
    QH360,
    MEIZU,
    YYBao,
    NGame,
    MFGame,
    Extension,
    GooglePlay,
    TapLib,
};

const char* MarketPlatformName(MarketPlatform platform);
std::optional<MarketPlatform> ParseMarketPlatform(std::string_view name);

// The build's versions and market platform, from the resource "BuildConfiguration" (a JSON object with
// these fields; absent ones keep their defaults). The market platform picks the ad configuration and the
// network clock's list of time servers.
class BuildConfiguration {
public:
    static constexpr const char* kResource = "BuildConfiguration";

    std::int32_t MainVer = 0;
    std::int32_t SubVer = 0;
    std::int32_t BuildVer = 0;
    CorvaleBuild::Runtime::MarketPlatform MarketPlatform = CorvaleBuild::Runtime::MarketPlatform::None;
    bool BuildForTest = false;
    bool ShowLog = false;
    bool R18 = false;
    bool HasIAP = false;

    // The loaded resource, read once. When it is missing or unreadable the error is logged once and a
    // default (market None, version 0.0.0) stands in, so the ad start-up and the clock still have a
    // platform to read.
    static const BuildConfiguration& Instance();
    // Forgets the cached configuration (tests, and a content reload).
    static void Reset();

    // "{MainVer}.{SubVer}.{BuildVer}".
    std::string VersionCode() const;
    // The domestic builds use the domestic time servers.
    bool IsDomestic() const;

    // Reads the resource's JSON; each bad field is reported (with `file` and the field's pointer) and keeps
    // its default.
    static BuildConfiguration FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                       std::vector<Engine::DataError>& errors);
};

} // namespace CorvaleBuild::Runtime
