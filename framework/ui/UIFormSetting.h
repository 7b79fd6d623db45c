#pragma once

#include "engine/io/JsonFile.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Halvek::Config {

// One entry of the panel sort table: the panel object's name and the canvas order it is given.
struct UISortPara {
    std::string UIName;
    std::string Notes;
    int UISort = 0;

    // Reads the members of `json` (the object at `pointer`); a bad or unknown member is a fault and a bad
    // value keeps its default.
    void Read(const nlohmann::ordered_json& json, const std::string& pointer, Engine::JsonReader& reader);
};

// The panel sort table, asset "UIFormSetting": sort overrides read by the panel base.
struct UIFormSetting {
    static constexpr const char* kClassName = "UIFormSetting";

    std::vector<UISortPara> UICanvasSorts;

    // As UISortPara::Read; "$class", when given, must name this table.
    void Read(const nlohmann::ordered_json& json, const std::string& pointer, Engine::JsonReader& reader);
};

} // namespace Halvek::Config
