#pragma once

#include "engine/assets/Assets.h"
#include "engine/io/DataError.h"
#include "framework/ui/UIFormSetting.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Varnholt {

// The panel sort table "UIFormSetting" as an asset of the record type Halvek::Config::UIFormSetting.
struct UIFormSettingAsset {
    static constexpr const char* kAddress = "UIFormSetting";

    // A bad field is a fault (file, JSON pointer, message) and keeps its default; the rest is read. Null
    // when the text is not a JSON object.
    static std::shared_ptr<Halvek::Config::UIFormSetting> FromJson(std::string_view text, const std::string& file,
                                                                   std::vector<Engine::DataError>* errors = nullptr);
    // The first entry for a panel object's name, or null.
    static const Halvek::Config::UISortPara* Find(const Halvek::Config::UIFormSetting& setting, std::string_view uiName);
    static void RegisterLoader(Engine::Assets& assets);
};

} // namespace Varnholt
