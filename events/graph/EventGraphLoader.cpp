#include "events/graph/EventGraphLoader.h"

#include "engine/io/JsonFile.h"
#include "events/graph/EventTree.h"
#include "events/graph/FieldReader.h"
#include "events/nodes/EventNodes.h"

#include <map>

namespace Halvek::Event {

namespace {
void ReadBlackboard(Engine::JsonReader& json, const nlohmann::ordered_json& root, EventTree& tree)
{
    const auto* list = json.Array(root, "", "blackboard", false);
    if (list == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& v = (*list)[i];
        const std::string pointer = Engine::JsonReader::Child("/blackboard", i);
        auto name = json.String(v, pointer, "name");
        auto type = json.String(v, pointer, "type");
        if (!name || !type) {
            continue;
        }
        auto value = v.find("value");
        const bool has = value != v.end();
        if (*type == "int" && (!has || value->is_number_integer())) {
            tree.blackboard.Set(*name, has ? value->get<int>() : 0);
        } else if (*type == "float" && (!has || value->is_number())) {
            tree.blackboard.Set(*name, has ? value->get<float>() : 0.f);
        } else if (*type == "bool" && (!has || value->is_boolean())) {
            tree.blackboard.Set(*name, has ? value->get<bool>() : false);
        } else if (*type == "string" && (!has || value->is_string())) {
            tree.blackboard.Set(*name, has ? value->get<std::string>() : std::string());
        } else {
            json.Error(pointer, "a " + *type + " variable needs a value of that type (int, float, bool, string)");
        }
    }
}
} // namespace

std::shared_ptr<EventTree> EventGraphLoader::Parse(const std::string& text, const std::string& fileName,
                                                   std::vector<Engine::DataError>& errors)
{
    Engine::JsonFile file = Engine::JsonFile::Parse(text, fileName);
    if (!file.Ok()) {
        errors.push_back(*file.error);
        return nullptr;
    }
    const auto& root = file.root;
    if (!root.is_object()) {
        errors.push_back({fileName, "", "an event graph is a JSON object"});
        return nullptr;
    }
    Engine::JsonReader json(fileName, errors);
    auto tree = std::make_shared<EventTree>();
    auto guid = json.String(root, "", "guid");
    if (!guid || guid->empty()) {
        if (guid) json.Error("/guid", "the guid may not be empty");
        return nullptr;
    }
    tree->curGuid = *guid;
    tree->name = json.String(root, "", "name", false).value_or(*guid);
    ReadBlackboard(json, root, *tree);

    if (const auto* actors = json.Array(root, "", "actorParameters", false)) {
        for (std::size_t i = 0; i < actors->size(); ++i) {
            const std::string pointer = Engine::JsonReader::Child("/actorParameters", i);
            auto name = json.String((*actors)[i], pointer, "name");
            if (!name) continue;
            EventTree::ActorParameter p(*name);
            p._id = json.String((*actors)[i], pointer, "id", false).value_or("");
            tree->actorParameters.push_back(std::move(p));
        }
    }

    const auto* nodes = json.Array(root, "", "nodes");
    if (nodes == nullptr) {
        return nullptr;
    }
    std::vector<std::pair<Jumper*, std::string>> jumpers;
    for (std::size_t i = 0; i < nodes->size(); ++i) {
        const auto& n = (*nodes)[i];
        const std::string pointer = Engine::JsonReader::Child("/nodes", i);
        auto nodeId = json.String(n, pointer, "id");
        auto kind = json.String(n, pointer, "kind");
        if (!nodeId || !kind) {
            continue;
        }
        if (tree->FindNode(*nodeId) != nullptr) {
            json.Error(pointer + "/id", "duplicate node id \"" + *nodeId + "\"");
            continue;
        }
        auto node = CreateNode(*kind);
        if (!node) {
            json.Error(pointer + "/kind", "unknown node kind \"" + *kind + "\"");
            continue;
        }
        node->id = *nodeId;
        FieldReader fields(json, n, pointer, tree.get());
        fields.String("actorName", node->_actorName);
        fields.String("actorParameterId", node->_actorParameterID);
        fields.Bool("checkPerStep", node->checkPerStep);
        node->Read(fields);
        ETNode* added = tree->AddNode(std::move(node));
        if (auto* jumper = dynamic_cast<Jumper*>(added)) {
            jumpers.emplace_back(jumper, pointer);
        }
    }

    for (auto& [jumper, pointer] : jumpers) {
        if (jumper->targetId.empty()) {
            continue; // left to the validator and the run: a jumper without target fails when entered
        }
        ETNode* target = tree->FindNode(jumper->targetId);
        if (target == nullptr) {
            json.Error(pointer + "/target", "no node \"" + jumper->targetId + "\"");
        }
        jumper->SetJumpTarget(target);
    }

    if (const auto* connections = json.Array(root, "", "connections", false)) {
        for (std::size_t i = 0; i < connections->size(); ++i) {
            const std::string pointer = Engine::JsonReader::Child("/connections", i);
            auto from = json.String((*connections)[i], pointer, "from");
            auto to = json.String((*connections)[i], pointer, "to");
            if (!from || !to) continue;
            ETNode* source = tree->FindNode(*from);
            ETNode* target = tree->FindNode(*to);
            if (source == nullptr) json.Error(pointer + "/from", "no node \"" + *from + "\"");
            if (target == nullptr) json.Error(pointer + "/to", "no node \"" + *to + "\"");
            if (source == nullptr || target == nullptr) continue;
            if (source == target && !source->canSelfConnect()) {
                json.Error(pointer, "a node may not connect to itself");
                continue;
            }
            tree->Connect(source, target);
        }
    }
    for (const auto& node : tree->allNodes()) {
        node->OnConnectionsLoaded();
    }

    auto prime = json.String(root, "", "prime", false);
    if (prime) {
        ETNode* node = tree->FindNode(*prime);
        if (node == nullptr) {
            json.Error("/prime", "no node \"" + *prime + "\"");
        }
        tree->SetPrimeNode(node);
    }
    if (tree->primeNode() == nullptr) {
        json.Error("/prime", "the graph has no start node");
    }
    return tree;
}

std::shared_ptr<EventTree> EventGraphLoader::Load(const std::filesystem::path& path, const std::string& fileName,
                                                  std::vector<Engine::DataError>& errors)
{
    Engine::JsonFile file = Engine::JsonFile::Load(path, fileName);
    if (!file.Ok()) {
        errors.push_back(*file.error);
        return nullptr;
    }
    return Parse(file.root.dump(), fileName, errors);
}

} // namespace Halvek::Event
