#include "data/save/SaveInspector.h"

#include "data/save/SaveSchemas.h"
#include "engine/core/Format.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/SaveContainer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <unordered_map>

namespace Halvek::Save {

namespace {

constexpr int kMaxJsonDepth = 64;

class JsonGraph {
public:
    nlohmann::ordered_json Value(const Engine::NrbfValue& v, int depth)
    {
        using Kind = Engine::NrbfValue::Kind;
        switch (v.GetKind()) {
        case Kind::Null: return nullptr;
        case Kind::String: return std::string(*v.AsString());
        case Kind::Primitive: return Primitive(v);
        case Kind::Object: return Object(*v.AsObject(), depth);
        }
        return nullptr;
    }

private:
    static nlohmann::ordered_json Primitive(const Engine::NrbfValue& v)
    {
        using P = Engine::NrbfPrimitive;
        switch (v.Primitive()) {
        case P::Boolean: return *v.AsBoolean();
        case P::Single:
        case P::Double: {
            const double d = v.Primitive() == P::Single ? static_cast<double>(*v.AsSingle()) : *v.AsDouble();
            if (std::isfinite(d)) return d;
            return std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity");
        }
        case P::Decimal: return std::string(*v.AsString());
        case P::DateTime: return nlohmann::ordered_json{{"$DateTime", *v.AsDateTime()}};
        case P::TimeSpan: return nlohmann::ordered_json{{"$TimeSpan", static_cast<std::int64_t>(v.Bits())}};
        case P::UInt64: return static_cast<std::uint64_t>(v.Bits());
        default:
            if (const auto i = v.AsInteger()) return *i;
            return nullptr;
        }
    }

    nlohmann::ordered_json Object(const Engine::NrbfObject& object, int depth)
    {
        if (auto it = ids_.find(&object); it != ids_.end()) return nlohmann::ordered_json{{"$ref", it->second}};
        const int id = static_cast<int>(ids_.size()) + 1;
        ids_.emplace(&object, id);
        if (depth >= kMaxJsonDepth) return nlohmann::ordered_json{{"$id", id}, {"$cut", "nested too deeply"}};
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        out["$id"] = id;
        if (object.GetKind() == Engine::NrbfObject::Kind::Class) {
            const auto& cls = static_cast<const Engine::NrbfClass&>(object);
            out["$class"] = cls.Name();
            nlohmann::ordered_json members = nlohmann::ordered_json::object();
            for (std::size_t i = 0; i < cls.MemberCount(); ++i) {
                members[cls.Layout().memberNames[i]] = Value(cls.At(i), depth + 1);
            }
            out["members"] = std::move(members);
        } else {
            const auto& array = static_cast<const Engine::NrbfArray&>(object);
            out["$array"] = array.Element().TypeName();
            nlohmann::ordered_json items = nlohmann::ordered_json::array();
            for (const Engine::NrbfValue& item : array.Items()) items.push_back(Value(item, depth + 1));
            out["items"] = std::move(items);
        }
        return out;
    }

    std::unordered_map<const Engine::NrbfObject*, int> ids_;
};

struct Decoded {
    Engine::SaveContainerDecode container;
    Engine::NrbfReadResult graph;
    std::string error;
};

Decoded Decode(std::span<const std::uint8_t> file)
{
    Decoded d;
    if (file.size() > Engine::SaveContainer::kMaxFileBytes) {
        d.error = Engine::Format("the file is larger than {0} bytes", Engine::SaveContainer::kMaxFileBytes);
        return d;
    }
    d.container = Engine::SaveContainer::DecodeAny(file);
    if (!d.container.Ok()) {
        d.error = "container: " + d.container.error;
        return d;
    }
    d.graph = Engine::NrbfReader::Read(d.container.payload);
    if (!d.graph.Ok()) d.error = Engine::Format("graph: {0} (offset {1})", d.graph.error, d.graph.offset);
    return d;
}

nlohmann::ordered_json Header(const Engine::SaveContainerDecode& c)
{
    if (!c.hasHeader) return nullptr;
    return {{"signatureOk", c.signatureOk}, {"mainVersion", c.mainVersion}, {"subVersion", c.subVersion}};
}

} // namespace

InspectResult SaveInspector::Dump(std::span<const std::uint8_t> file)
{
    InspectResult result;
    Decoded d = Decode(file);
    if (!d.error.empty()) {
        result.error = d.error;
        return result;
    }
    nlohmann::ordered_json out;
    out["header"] = Header(d.container);
    out["objects"] = d.graph.graph->ObjectCount();
    JsonGraph json;
    out["root"] = json.Value(d.graph.graph->Root(), 0);
    result.text = out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    result.ok = true;
    return result;
}

InspectResult SaveInspector::Check(std::span<const std::uint8_t> file)
{
    InspectResult result;
    Decoded d = Decode(file);
    if (!d.error.empty()) {
        result.error = d.error;
        return result;
    }
    if (d.container.hasHeader && !d.container.signatureOk) {
        result.error = "the signature is wrong";
        return result;
    }
    const Engine::NrbfClass* root = d.graph.graph->Root().AsClass();
    if (!root) {
        result.error = "the root is not an object";
        return result;
    }
    std::string error;
    bool mapped = false;
    if (root->Name() == SaveClass<Logic::PlayerLogic>::name) mapped = FromGraph<Logic::PlayerLogic>(d.graph.graph->Root(), &error) != nullptr;
    else if (root->Name() == SaveClass<Logic::GeneralInfo>::name) mapped = FromGraph<Logic::GeneralInfo>(d.graph.graph->Root(), &error) != nullptr;
    else if (root->Name() == SaveClass<Logic::RouletteInfo>::name) mapped = FromGraph<Logic::RouletteInfo>(d.graph.graph->Root(), &error) != nullptr;
    else error = "the root class " + root->Name() + " is no save of the game";
    if (!mapped) {
        result.error = error;
        return result;
    }
    result.ok = true;
    result.text = root->Name() + ", " + std::to_string(d.graph.graph->ObjectCount()) + " objects";
    if (d.container.hasHeader) {
        result.text += Engine::Format(", main version {0}, sub version {1}", d.container.mainVersion, d.container.subVersion);
    }
    return result;
}

} // namespace Halvek::Save
