#pragma once

#include "engine/io/DataError.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace CorvaleBuild::Runtime {

// How one channel's package is built.
class BuildSetting {
public:
    bool BuildAppBundle = false;
    bool BuildWithExpansionFiles = false;
    bool CreateSymbolZip = false;
    bool Development = false;
    bool IncrementVersionCodeAfterBuild = true;
    bool ShowSplash = false;
    // Whether the engine's logo shows at start.
    bool ShowEngineLogo = false;

    bool operator==(const BuildSetting&) const = default;

    // Reads a JSON object of these flags (by these names); an absent flag keeps its default, a flag that
    // is no bool or an unknown name is reported at `pointer` + "/<name>" and changes nothing.
    static BuildSetting FromJson(const nlohmann::ordered_json& json, const std::string& file, const std::string& pointer,
                                 std::vector<Engine::DataError>& errors);
};

// One channel the build tools can make: its name, its application identifier and how it is built.
class ChannelConfig {
public:
    virtual ~ChannelConfig() = default;

    std::string Name;
    std::string ApplicationIdentifier;
    BuildSetting Settings;

    // A channel's own extra build work; the base does nothing.
    virtual void CustomAddFunction() {}

    // Reads {"Name", "ApplicationIdentifier", "Settings"}; bad fields are reported and keep their defaults.
    static ChannelConfig FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                  std::vector<Engine::DataError>& errors);
};

// The build settings of this build's channel, from the resource "ChannelSetting" (a JSON object
// {"BuildSetting": {...}}).
class ChannelSetting {
public:
    static constexpr const char* kResource = "ChannelSetting";

    CorvaleBuild::Runtime::BuildSetting BuildSetting;

    // The loaded resource, read on first use and kept. When it is missing or unreadable the error is
    // logged once and the default settings stand in.
    static const ChannelSetting& Instance();
    // Forgets the cached settings (tests, and a content reload).
    static void Reset();

    static ChannelSetting FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                   std::vector<Engine::DataError>& errors);
};

} // namespace CorvaleBuild::Runtime
