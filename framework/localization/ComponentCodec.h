#pragma once

#include "engine/ui/UiTemplate.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Corvale::Framework::Runtime {

// Registers a template component whose plain fields go through the field visitor (as
// UiTemplate::RegisterComponent does) and whose `extraKeys` (lists of records, values the visitor does
// not know) are read and written by hand:
//   readExtra(T&, const nlohmann::json& componentJson, Engine::TemplateContext&)
//   writeExtra(const T&, nlohmann::ordered_json& componentJson)
template <class T, class Visit, class ReadExtra, class WriteExtra>
void RegisterComponentWithExtras(std::string type, std::vector<std::string> extraKeys, Visit visit, ReadExtra readExtra,
                                 WriteExtra writeExtra)
{
    Engine::UiTemplate::Codec codec;
    codec.type = std::move(type);
    codec.matches = [](const Engine::Component& c) { return typeid(c) == typeid(T); };
    codec.add = [](Engine::GameObject& o) -> Engine::Component* { return o.AddComponent<T>(); };
    codec.read = [visit, readExtra, extraKeys](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext& context) {
        nlohmann::json plain = j;
        for (const std::string& key : extraKeys) plain.erase(key);
        Engine::TemplateReader<T> reader(static_cast<T&>(c), plain, context);
        visit(reader);
        reader.ReportUnknown();
        readExtra(static_cast<T&>(c), j, context);
    };
    codec.write = [visit, writeExtra](const Engine::Component& c, nlohmann::ordered_json& j, Engine::TemplateContext& context) {
        const T defaults;
        Engine::TemplateWriter<T> writer(static_cast<const T&>(c), defaults, j, context);
        visit(writer);
        writeExtra(static_cast<const T&>(c), j);
    };
    Engine::UiTemplate::RegisterCodec(std::move(codec));
}

} // namespace Corvale::Framework::Runtime
