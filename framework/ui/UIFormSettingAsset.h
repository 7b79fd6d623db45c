#pragma once

#include "engine/assets/Assets.h"
#include "framework/ui/UIFormSetting.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Varnholt {

// The panel sort table "UIFormSetting" as an asset of the record type Halvek::Config::UIFormSetting.
struct UIFormSettingAsset {
    static constexpr const char* kAddress = "UIFormSetting";

    // Faults are "pointer: message" texts; a bad field keeps its default and the rest is read.
    static std::shared_ptr<Halvek::Config::UIFormSetting> FromJson(std::string_view text, const std::string& file,
                                                                   std::vector<std::string>* errors = nullptr);
    // The first entry for a panel object's name, or null.
    static const Halvek::Config::UISortPara* Find(const Halvek::Config::UIFormSetting& setting, std::string_view uiName);
    static void RegisterLoader(Engine::Assets& assets);
};

} // namespace Varnholt
