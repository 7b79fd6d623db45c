/*
 * Builds a DialogueTree from a JSON graph, given as text, as a path or as a catalog address. All
 * three ways end in FromFile, which reads the actors, then the nodes, then links jumpers and
 * connections, and picks the start node last, since links and start refer to nodes by id. Problems
 * in the content are added to an error list and reading goes on where it can, so one pass reports
 * many of them. FromFile may thus return a tree together with errors; only LoadAddress turns any
 * error into a null result.
 */
#include "events/dialogue/DialogueGraphLoader.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "events/dialogue/DialogueTree.h"
#include "events/graph/FieldReader.h"
#include "events/graph/GraphJson.h"
#include "framework/core/FrameworkAssets.h"

namespace Halvek::Dialogue {

namespace {
// Fills one node according to its concrete type. A type without a branch here gets only its
// actorName.
void ReadNode(Engine::JsonReader& json, const nlohmann::ordered_json& n, const std::string& pointer, DTNode& node)
{
    Event::FieldReader fields(json, n, pointer, nullptr);
    fields.String("actorName", node.actorName);
    if (auto* line = dynamic_cast<StatementNode*>(&node)) {
        if (n.find("statement") == n.end()) json.Error(pointer, "a StatementNode needs a statement");
        fields.ReadStatement("statement", line->statement);
    } else if (auto* choice = dynamic_cast<MultipleChoiceNode*>(&node)) {
        fields.Float("availableTime", choice->availableTime);
        if (choice->availableTime < 0.f) {
            // The error is recorded and the value is also set to 0, so a tree that is used despite
            // its errors has no time limit rather than a negative one.
            json.Error(pointer + "/availableTime", "may not be negative (0 means no limit)");
            choice->availableTime = 0.f;
        }
        fields.Bool("showLastStatement", choice->showLastStatement);
        if (const auto* list = json.Array(n, pointer, "availableChoices")) {
            const std::string listPointer = Engine::JsonReader::Child(pointer, "availableChoices");
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::string at = Engine::JsonReader::Child(listPointer, i);
                if (!(*list)[i].is_object()) {
                    json.Error(at, "a choice is an object with a statement");
                    // A bad entry is dropped and later ones move up: if entry 1 of three is bad,
                    // JSON entries 0 and 2 become choices 0 and 1. Error pointers still use the
                    // JSON index.
                    continue;
                }
                MultipleChoiceNode::Choice c;
                Event::FieldReader choiceFields(json, (*list)[i], at, nullptr);
                choiceFields.ReadStatement("statement", c.statement);
                choice->availableChoices.push_back(std::move(c));
            }
        }
    } else if (auto* finish = dynamic_cast<FinishNode*>(&node)) {
        fields.Bool("finishState", finish->finishState);
    } else if (auto* jumper = dynamic_cast<Jumper*>(&node)) {
        // Only the id is stored, because the target may stand further down in the file. FromFile
        // resolves it once all nodes exist.
        if (auto target = json.String(n, pointer, "target")) jumper->targetId = *target;
    }
}
} // namespace

// Returns null only if the guid or the nodes cannot be read. Other problems leave a partly filled
// tree, so the caller must look at errors as well as at the pointer.
std::shared_ptr<DialogueTree> DialogueGraphLoader::FromFile(const Engine::JsonFile& file, const std::string& fileName,
                                                            std::vector<Engine::DataError>& errors)
{
    auto guid = Event::GraphJson::Guid(file, fileName, "a dialogue graph", errors);
    if (!guid) return nullptr;
    const auto& root = file.root;
    Engine::JsonReader json(fileName, errors);
    auto tree = std::make_shared<DialogueTree>();
    tree->guid = *guid;
    tree->name = json.String(root, "", "name", false).value_or(*guid);

    if (const auto* actors = json.Array(root, "", "actorParameters", false)) {
        for (std::size_t i = 0; i < actors->size(); ++i) {
            const std::string pointer = Engine::JsonReader::Child("/actorParameters", i);
            auto actorName = json.String((*actors)[i], pointer, "name");
            if (!actorName) continue;
            // The first actor with a given name wins; a later one is reported and left out, which
            // keeps lookup by name unambiguous.
            if (tree->GetParameterByName(*actorName)) {
                json.Error(pointer + "/name", "duplicate actor parameter \"" + *actorName + "\"");
                continue;
            }
            DialogueTree::ActorParameter p;
            p.name = *actorName;
            p.id = json.String((*actors)[i], pointer, "id", false).value_or("");
            tree->actorParameters.push_back(std::move(p));
        }
    }

    // Remembers each jumper with its JSON pointer, so that an unknown target can be reported at
    // the place where it was written. The tree owns the nodes; these are plain pointers to them.
    std::vector<std::pair<Jumper*, std::string>> jumpers;
    const bool hasNodes = Event::GraphJson::ReadNodes(
        json, root, *tree, CreateDialogueNode,
        [&](std::unique_ptr<DTNode> node, const nlohmann::ordered_json& n, const std::string& pointer) {
        ReadNode(json, n, pointer, *node);
        // Ownership moves to the tree here and node is empty afterwards, so the code goes on with
        // the pointer AddNode returns.
        DTNode* added = tree->AddNode(std::move(node));
        if (auto* jumper = dynamic_cast<Jumper*>(added)) jumpers.emplace_back(jumper, pointer);
        },
        " (StatementNode, MultipleChoiceNode, FinishNode, Jumper)");
    if (!hasNodes) return nullptr;
    for (auto& [jumper, pointer] : jumpers) {
        // A jumper without a target id keeps its null target and gets no further error here. An id
        // that matches no node also ends in null, but is reported.
        if (jumper->targetId.empty()) continue;
        jumper->target = tree->FindNode(jumper->targetId);
        if (jumper->target == nullptr) json.Error(pointer + "/target", "no node \"" + jumper->targetId + "\"");
    }

    Event::GraphJson::ReadConnections(json, root, *tree, [](const DTNode*) { return false; });

    if (auto prime = json.String(root, "", "prime", false)) {
        // An unknown prime id is an error and the prime node is set to null; there is no fallback
        // to the first node. That fallback applies only when the graph names no prime.
        DTNode* node = tree->FindNode(*prime);
        if (node == nullptr) json.Error("/prime", "no node \"" + *prime + "\"");
        tree->SetPrimeNode(node);
    } else if (!tree->allNodes().empty()) {
        tree->SetPrimeNode(tree->allNodes().front().get());
    }
    // The test for an empty node list keeps a wrong prime id from being reported a second time as
    // an empty graph.
    if (tree->primeNode() == nullptr && tree->allNodes().empty()) json.Error("/nodes", "the graph has no nodes");
    return tree;
}

std::shared_ptr<DialogueTree> DialogueGraphLoader::Parse(const std::string& text, const std::string& fileName,
                                                         std::vector<Engine::DataError>& errors)
{
    return FromFile(Engine::JsonFile::Parse(text, fileName), fileName, errors);
}

// The path says where to read, while fileName is the name under which errors are reported.
std::shared_ptr<DialogueTree> DialogueGraphLoader::Load(const std::filesystem::path& path, const std::string& fileName,
                                                        std::vector<Engine::DataError>& errors)
{
    return FromFile(Engine::JsonFile::Load(path, fileName), fileName, errors);
}

// Takes no error list, so everything is written to the log instead, and the caller sees just a
// tree or null.
std::shared_ptr<DialogueTree> DialogueGraphLoader::LoadAddress(const std::string& address)
{
    Engine::Assets* assets = Corvale::Framework::Runtime::FrameworkAssets();
    if (assets == nullptr) {
        Engine::Log::Error("dialogue \"" + address + "\": no asset system to load it from");
        return nullptr;
    }
    const Engine::AssetEntry* entry = assets->Catalog().Find(address);
    if (entry == nullptr) {
        Engine::Log::Error("dialogue \"" + address + "\" is not in the catalog");
        return nullptr;
    }
    std::vector<Engine::DataError> errors;
    auto tree = Load(assets->ContentDir() / entry->file, entry->file, errors);
    for (const Engine::DataError& e : errors) Engine::Log::Error(e.ToString());
    // All or nothing: a single content error discards the tree, even if FromFile managed to build
    // one.
    return errors.empty() ? tree : nullptr;
}

} // namespace Halvek::Dialogue
