#include "framework/ui/UIFormSettingAsset.h"

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"

namespace Varnholt {

std::shared_ptr<Halvek::Config::UIFormSetting> UIFormSettingAsset::FromJson(std::string_view text, const std::string& file,
                                                                           std::vector<std::string>* errors)
{
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        if (errors) errors->push_back("/: not a JSON object");
        return nullptr;
    }
    std::vector<Engine::DataError> faults;
    Engine::JsonReader reader(file, faults);
    auto setting = std::make_shared<Halvek::Config::UIFormSetting>();
    setting->Read(json, "", reader);
    if (errors) {
        for (const auto& fault : faults) errors->push_back(fault.location + ": " + fault.message);
    }
    return setting;
}

const Halvek::Config::UISortPara* UIFormSettingAsset::Find(const Halvek::Config::UIFormSetting& setting, std::string_view uiName)
{
    for (const auto& para : setting.UICanvasSorts) {
        if (para.UIName == uiName) return &para;
    }
    return nullptr;
}

void UIFormSettingAsset::RegisterLoader(Engine::Assets& assets)
{
    assets.RegisterLoader<Halvek::Config::UIFormSetting>([](const Engine::AssetFile& file) {
        std::vector<std::string> errors;
        Engine::AssetLoad<Halvek::Config::UIFormSetting> load;
        load.asset = FromJson(file.Text(), file.address, &errors);
        for (const std::string& e : errors) Engine::Log::Error(file.address + ": " + e);
        if (!load.asset) load.error = file.address + ": not a sort table";
        return load;
    });
}

} // namespace Varnholt
