/*
 * Fills the panel sort table from an already parsed JSON tree, reporting faults through the shared
 * reader with a JSON pointer instead of stopping at the first. The table's Read sizes its list,
 * then passes each array element to the entry's Read. Both end by checking for members they do not
 * know, and only a value that is not an object ends a Read early.
 */
#include "framework/ui/UIFormSetting.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string_view>

namespace Halvek::Config {

namespace {

// Every member of `json` that is not one of `known` is a fault.
void CheckMembers(const nlohmann::ordered_json& json, const std::string& pointer, Engine::JsonReader& reader,
                  std::initializer_list<std::string_view> known)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            reader.Error(Engine::JsonReader::Child(pointer, it.key()), "unknown field");
        }
    }
}

} // namespace

void UISortPara::Read(const nlohmann::ordered_json& json, const std::string& pointer, Engine::JsonReader& reader)
{
    if (!json.is_object()) {
        reader.Error(pointer, "expected an object");
        return;
    }
    if (auto name = reader.String(json, pointer, "UIName", false)) UIName = std::move(*name);
    if (auto notes = reader.String(json, pointer, "Notes", false)) Notes = std::move(*notes);
    if (auto sort = reader.Integer(json, pointer, "UISort", false)) {
        // Checked before the narrowing cast: 2147483648, one past INT_MAX on a 32-bit int, is
        // reported and UISort keeps its old value.
        if (*sort < INT_MIN || *sort > INT_MAX) {
            reader.Error(Engine::JsonReader::Child(pointer, "UISort"), "integer out of range");
        } else {
            UISort = static_cast<int>(*sort);
        }
    }
    // "$type" is accepted here although nothing reads it.
    CheckMembers(json, pointer, reader, {"$type", "UIName", "Notes", "UISort"});
}

void UIFormSetting::Read(const nlohmann::ordered_json& json, const std::string& pointer, Engine::JsonReader& reader)
{
    if (!json.is_object()) {
        reader.Error(pointer, "expected an object");
        return;
    }
    // A missing or empty "$class" passes. A different name is reported, but the table is still
    // read.
    if (auto className = reader.String(json, pointer, "$class", false);
        className && !className->empty() && *className != kClassName) {
        reader.Error(pointer, std::string("the asset is read as ") + kClassName + ", not " + *className);
    }
    if (const nlohmann::ordered_json* sorts = reader.Array(json, pointer, "UICanvasSorts", false)) {
        const std::string at = Engine::JsonReader::Child(pointer, "UICanvasSorts");
        // One default entry per element keeps list and JSON indices equal, so a bad element leaves
        // a default entry in its place.
        UICanvasSorts.assign(sorts->size(), UISortPara{});
        for (std::size_t i = 0; i < sorts->size(); ++i) {
            UICanvasSorts[i].Read((*sorts)[i], Engine::JsonReader::Child(at, i), reader);
        }
    }
    CheckMembers(json, pointer, reader, {"$class", "$type", "UICanvasSorts"});
}

} // namespace Halvek::Config
