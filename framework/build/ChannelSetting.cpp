/*
 * Converts JSON objects into build flags, a channel's description and the current channel's
 * settings. The readers nest: the two outer ones pass their inner object to BuildSetting::FromJson
 * together with its pointer, so an error deep down names its full path. They walk the keys that
 * are present, which leaves absent fields at their defaults and catches unknown names in the same
 * pass. Instance loads the channel settings through ResourceSource::ReadRecord on first use and
 * holds them until Reset.
 */
#include "framework/build/ChannelSetting.h"

#include "framework/build/ResourceSource.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace CorvaleBuild::Runtime {

namespace {

std::unique_ptr<ChannelSetting>& Cache()
{
    static std::unique_ptr<ChannelSetting> cache;
    return cache;
}

bool CheckObject(const nlohmann::ordered_json& json, const std::string& file, const std::string& pointer,
                 std::vector<Engine::DataError>& errors)
{
    if (json.is_object()) return true;
    errors.push_back({file, pointer, "must be a JSON object"});
    return false;
}

} // namespace

BuildSetting BuildSetting::FromJson(const nlohmann::ordered_json& json, const std::string& file, const std::string& pointer,
                                    std::vector<Engine::DataError>& errors)
{
    BuildSetting setting;
    if (!CheckObject(json, file, pointer, errors)) return setting;
    // Maps JSON names to member pointers, so the loop below needs one lookup in place of a branch
    // per flag. A new flag needs a row here and the array size raised to match; a row left empty
    // would hold a null name, which the comparison must not meet.
    const std::array<std::pair<const char*, bool BuildSetting::*>, 7> flags = {{
        {"BuildAppBundle", &BuildSetting::BuildAppBundle},
        {"BuildWithExpansionFiles", &BuildSetting::BuildWithExpansionFiles},
        {"CreateSymbolZip", &BuildSetting::CreateSymbolZip},
        {"Development", &BuildSetting::Development},
        {"IncrementVersionCodeAfterBuild", &BuildSetting::IncrementVersionCodeAfterBuild},
        {"ShowSplash", &BuildSetting::ShowSplash},
        {"ShowEngineLogo", &BuildSetting::ShowEngineLogo},
    }};
    for (const auto& [key, value] : json.items()) {
        // The lambda captures key under a new name because some compilers reject direct capture of
        // a structured binding.
        const auto flag = std::find_if(flags.begin(), flags.end(), [&name = key](const auto& f) { return name == f.first; });
        if (flag == flags.end()) errors.push_back({file, pointer + "/" + key, "no such field"});
        else if (!value.is_boolean()) errors.push_back({file, pointer + "/" + key, "must be true or false"});
        else setting.*(flag->second) = value.get<bool>();
    }
    return setting;
}

ChannelConfig ChannelConfig::FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                      std::vector<Engine::DataError>& errors)
{
    ChannelConfig config;
    if (!CheckObject(json, file, "", errors)) return config;
    for (const auto& [key, value] : json.items()) {
        if (key == "Name" || key == "ApplicationIdentifier") {
            if (value.is_string()) (key == "Name" ? config.Name : config.ApplicationIdentifier) = value.get<std::string>();
            else errors.push_back({file, "/" + key, "must be a string"});
        } else if (key == "Settings") {
            config.Settings = BuildSetting::FromJson(value, file, "/Settings", errors);
        } else {
            errors.push_back({file, "/" + key, "no such field"});
        }
    }
    return config;
}

ChannelSetting ChannelSetting::FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                        std::vector<Engine::DataError>& errors)
{
    ChannelSetting setting;
    if (!CheckObject(json, file, "", errors)) return setting;
    for (const auto& [key, value] : json.items()) {
        // In BuildSetting::FromJson the name before the colons finds the type, even though a
        // member of this class has the same name.
        if (key == "BuildSetting") setting.BuildSetting = BuildSetting::FromJson(value, file, "/BuildSetting", errors);
        else errors.push_back({file, "/" + key, "no such field"});
    }
    return setting;
}

const ChannelSetting& ChannelSetting::Instance()
{
    std::unique_ptr<ChannelSetting>& cache = Cache();
    // A failed read also yields a default object, which is cached, so the resource is not tried
    // again until Reset.
    if (!cache)
        cache = Corvale::Framework::Runtime::ResourceSource::ReadRecord<ChannelSetting>(
            kResource, "没有读取到ChannelSetting（{0}），使用默认设置");
    return *cache;
}

void ChannelSetting::Reset()
{
    Cache().reset();
}

} // namespace CorvaleBuild::Runtime
