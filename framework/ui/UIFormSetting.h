#pragma once

#include "engine/assets/Assets.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halvek::Config {

struct UISortPara {
    std::string UIName;
    std::string Notes;
    std::int32_t UISort = 0;
};

// The panel sort table, the asset "UIFormSetting": a panel listed with a positive UISort is drawn at
// that canvas order whatever its place in the open list.
struct UIFormSetting {
    static constexpr const char* kAddress = "UIFormSetting";

    std::vector<UISortPara> UICanvasSorts;

    // The first entry for the panel object's name, or null.
    const UISortPara* Find(std::string_view uiName) const;

    // Parses the JSON form (`{"UICanvasSorts": [{"UIName", "Notes", "UISort"}]}`); a bad entry is an
    // error naming its index, and the rest is kept.
    static std::shared_ptr<UIFormSetting> FromJson(std::string_view text, std::vector<std::string>* errors = nullptr);
    // Registers the asset loader with the asset system.
    static void RegisterLoader(Engine::Assets& assets);
};

} // namespace Halvek::Config
