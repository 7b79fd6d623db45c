#include "data/mgr/ResMgr.h"

#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace Halvek::Mgr {

ResMgr& ResMgr::Instance()
{
    static ResMgr instance;
    return instance;
}

bool ResMgr::IndexConfigAsset(std::string_view name, std::string_view jsonText,
                              std::vector<Engine::DataError>* errors)
{
    ConfigType type{};
    if (!Config::TryParseEnum(name, type)) {
        return false;
    }
    auto& slot = configObjDic[static_cast<std::size_t>(type)];
    if (slot) {
        return false;
    }
    const std::string file = "Config/" + std::string(name) + ".json";
    std::vector<Engine::DataError> found;
    auto json = Config::ConfigReader::Json::parse(jsonText, nullptr, false);
    std::unique_ptr<Config::ConfigObject> asset;
    if (json.is_discarded()) {
        found.push_back({file, "", "not valid JSON"});
    } else if (!json.is_object()) {
        found.push_back({file, "", "expected an object"});
    } else {
        asset = Config::CreateConfigObject(type);
        Config::ConfigReader reader(file, found);
        reader.ReadObject(json, *asset);
    }
    if (errors != nullptr) {
        errors->insert(errors->end(), found.begin(), found.end());
    } else {
        for (const auto& error : found) {
            Engine::Log::Error(error.ToString());
        }
    }
    if (!asset) {
        return false;
    }
    slot = std::move(asset);
    return true;
}

void ResMgr::LoadConfig(const std::filesystem::path& configFolder, std::vector<Engine::DataError>* errors)
{
    for (const auto& name : Config::EnumNames<ConfigType>()) {
        const auto path = configFolder / (name + ".json");
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        IndexConfigAsset(name, text.str(), errors);
    }
}

Config::ConfigObject* ResMgr::GetConfigObj(ConfigType configType) const
{
    const auto index = static_cast<std::size_t>(configType);
    return index < configObjDic.size() ? configObjDic[index].get() : nullptr;
}

} // namespace Halvek::Mgr
