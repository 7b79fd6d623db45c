/*
 * Turns an event graph's JSON into an EventTree; Parse and Load differ just in where the text
 * comes from and both end in FromFile. The stages run in a fixed order, because jumpers,
 * connections and the start node refer to nodes by id and need the nodes in the tree first. A
 * missing guid or a failed node list gives null. Other problems are added to the error list and
 * the tree is still returned, so a caller has to look at both.
 */
#include "events/graph/EventGraphLoader.h"

#include "engine/io/JsonFile.h"
#include "events/graph/EventTree.h"
#include "events/graph/FieldReader.h"
#include "events/graph/GraphJson.h"
#include "events/nodes/FlowNodes.h"
#include "events/nodes/NodeFactory.h"

#include <map>

namespace Halvek::Event {

namespace {
// Fills the tree's variables from the optional list. An entry with a bad name or type is skipped
// and the rest are still read.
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
        // A variable without a value starts at 0, false or an empty string. The value's JSON type
        // has to fit: 1.5 for an int fails the integer test and falls through to the error at the
        // end, as an unknown type name does, while a float also takes a whole number such as 2.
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

std::shared_ptr<EventTree> EventGraphLoader::FromFile(const Engine::JsonFile& file, const std::string& fileName,
                                                      std::vector<Engine::DataError>& errors)
{
    auto guid = GraphJson::Guid(file, fileName, "an event graph", errors);
    if (!guid) return nullptr;
    const auto& root = file.root;
    Engine::JsonReader json(fileName, errors);
    auto tree = std::make_shared<EventTree>();
    tree->curGuid = *guid;
    // A graph without a name goes by its guid.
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

    // A jumper may name a node further down the list, so jumpers are put aside with their pointers
    // and resolved once the nodes are read.
    std::vector<std::pair<Jumper*, std::string>> jumpers;
    const bool hasNodes =
        GraphJson::ReadNodes(json, root, *tree, CreateNode,
                             [&](std::unique_ptr<ETNode> node, const nlohmann::ordered_json& n, const std::string& pointer) {
        // The shared fields come first, then the node reads its own. It joins the tree after that,
        // so Read cannot find the node itself there.
        FieldReader fields(json, n, pointer, tree.get());
        fields.String("actorName", node->_actorName);
        fields.String("actorParameterId", node->_actorParameterID);
        fields.Bool("checkPerStep", node->checkPerStep);
        node->Read(fields);
        ETNode* added = tree->AddNode(std::move(node));
        if (auto* jumper = dynamic_cast<Jumper*>(added)) {
            jumpers.emplace_back(jumper, pointer);
        }
        });
    if (!hasNodes) {
        return nullptr;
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

    GraphJson::ReadConnections(json, root, *tree, [](const ETNode* node) { return node->canSelfConnect(); });
    // Called after the connections are read, so a node sees its full set of out-connections here.
    for (const auto& node : tree->allNodes()) {
        node->OnConnectionsLoaded();
    }

    // The key is optional: without it the tree keeps whatever start node it already has, and the
    // check below reports a tree that has none.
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

std::shared_ptr<EventTree> EventGraphLoader::Parse(const std::string& text, const std::string& fileName,
                                                   std::vector<Engine::DataError>& errors)
{
    return FromFile(Engine::JsonFile::Parse(text, fileName), fileName, errors);
}

std::shared_ptr<EventTree> EventGraphLoader::Load(const std::filesystem::path& path, const std::string& fileName,
                                                  std::vector<Engine::DataError>& errors)
{
    return FromFile(Engine::JsonFile::Load(path, fileName), fileName, errors);
}

} // namespace Halvek::Event
