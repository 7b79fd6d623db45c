#include "framework/ui/UIFormSetting.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Halvek::Config {

const UISortPara* UIFormSetting::Find(std::string_view uiName) const
{
    for (const UISortPara& para : UICanvasSorts) {
        if (para.UIName == uiName) return &para;
    }
    return nullptr;
}

std::shared_ptr<UIFormSetting> UIFormSetting::FromJson(std::string_view text, std::vector<std::string>* errors)
{
    auto fail = [&](const std::string& message) {
        if (errors) errors->push_back(message);
    };
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        fail("/: not a JSON object");
        return nullptr;
    }
    auto setting = std::make_shared<UIFormSetting>();
    auto list = json.find("UICanvasSorts");
    if (list == json.end()) return setting;
    if (!list->is_array()) {
        fail("/UICanvasSorts: must be a list");
        return setting;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        const std::string at = "/UICanvasSorts/" + std::to_string(i);
        if (!entry.is_object()) {
            fail(at + ": must be an object");
            continue;
        }
        UISortPara para;
        bool ok = true;
        for (const auto& [key, value] : entry.items()) {
            if (key == "UIName" || key == "Notes") {
                if (!value.is_string() && !value.is_null()) {
                    fail(at + "/" + key + ": must be a string");
                    ok = false;
                } else if (value.is_string()) {
                    (key == "UIName" ? para.UIName : para.Notes) = value.get<std::string>();
                }
            } else if (key == "UISort") {
                if (!value.is_number_integer() || value.get<long long>() < std::numeric_limits<std::int32_t>::min() ||
                    value.get<long long>() > std::numeric_limits<std::int32_t>::max()) {
                    fail(at + "/UISort: must be a 32-bit integer");
                    ok = false;
                } else {
                    para.UISort = static_cast<std::int32_t>(value.get<long long>());
                }
            } else {
                fail(at + "/" + key + ": unknown field");
                ok = false;
            }
        }
        if (ok) setting->UICanvasSorts.push_back(std::move(para));
    }
    return setting;
}

void UIFormSetting::RegisterLoader(Engine::Assets& assets)
{
    assets.RegisterLoader<UIFormSetting>([](const Engine::AssetFile& file) {
        std::vector<std::string> errors;
        Engine::AssetLoad<UIFormSetting> load;
        load.asset = FromJson(file.Text(), &errors);
        for (const std::string& e : errors) Engine::Log::Error(file.address + ": " + e);
        if (!load.asset) load.error = file.address + ": not a sort table";
        return load;
    });
}

} // namespace Halvek::Config
