#include "events/graph/EventGraphValidator.h"

#include "engine/io/JsonFile.h"
#include "events/graph/EventDataBase.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventTree.h"
#include "events/nodes/TextNodes.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace Halvek::Event {

namespace {
std::string NodePointer(const EventTree& tree, const ETNode* node)
{
    const auto& nodes = tree.allNodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].get() == node) {
            return "/nodes/" + std::to_string(i);
        }
    }
    return "";
}

std::vector<ETNode*> SelfDrivenNext(ETNode* node)
{
    std::vector<ETNode*> next;
    for (ETConnection* c : node->outConnections()) {
        next.push_back(c->targetNode);
    }
    if (ETNode* target = node->JumpTarget()) {
        next.push_back(target);
    }
    return next;
}

// Collects "Guid"/"Asset" pairs of graph records anywhere in a configuration file.
void CollectGraphRecords(const nlohmann::ordered_json& value, const std::string& pointer,
                         std::vector<std::tuple<std::string, std::string, std::string>>& out)
{
    if (value.is_object()) {
        auto guid = value.find("Guid");
        auto asset = value.find("Asset");
        if (guid != value.end() && asset != value.end() && guid->is_string() && asset->is_string() &&
            asset->get<std::string>().rfind("Events/", 0) == 0) {
            out.emplace_back(pointer, guid->get<std::string>(), asset->get<std::string>());
        }
        for (auto it = value.begin(); it != value.end(); ++it) {
            CollectGraphRecords(*it, Engine::JsonReader::Child(pointer, it.key()), out);
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            CollectGraphRecords(value[i], Engine::JsonReader::Child(pointer, i), out);
        }
    }
}
} // namespace

void EventGraphValidator::CheckGraph(EventTree& tree, const std::string& file, std::vector<Engine::DataError>& errors)
{
    for (const auto& owned : tree.allNodes()) {
        ETNode* node = owned.get();
        const std::string pointer = NodePointer(tree, node);
        const int max = node->maxOutConnections();
        if (max >= 0 && node->OutCount() > max) {
            errors.push_back({file, pointer, std::string(node->KindName()) + " allows at most " + std::to_string(max) +
                                                 " out-connections, it has " + std::to_string(node->OutCount())});
        }
        if (const int stored = node->StoredOutConditionCount(); stored >= 0 && stored != node->OutCount()) {
            errors.push_back({file, pointer + "/conditions",
                              "needs one condition per out-connection: " + std::to_string(stored) + " for " +
                                  std::to_string(node->OutCount())});
        }
        if (std::string(node->KindName()) == "Jumper" && node->JumpTarget() == nullptr) {
            errors.push_back({file, pointer + "/target", "a jumper needs an existing target node"});
        }
    }
    // Cycles through nodes that move on by themselves would loop without a player's step.
    std::map<ETNode*, int> state; // 0 unvisited, 1 on the path, 2 done
    std::set<ETNode*> reported;
    std::function<void(ETNode*)> visit = [&](ETNode* node) {
        state[node] = 1;
        for (ETNode* next : SelfDrivenNext(node)) {
            if (!next->SelfDriven()) {
                continue;
            }
            if (state[next] == 1) {
                if (reported.insert(next).second) {
                    errors.push_back({file, NodePointer(tree, next),
                                      "node \"" + next->id + "\" is on a cycle of nodes that move on by themselves"});
                }
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        state[node] = 2;
    };
    for (const auto& owned : tree.allNodes()) {
        if (owned->SelfDriven() && state[owned.get()] == 0) {
            visit(owned.get());
        }
    }
}

std::vector<Engine::DataError> EventGraphValidator::CheckFolder(const std::filesystem::path& contentDir)
{
    std::vector<Engine::DataError> errors;
    const std::filesystem::path folder = contentDir / "Events";
    std::map<std::string, std::string> guidFiles;
    std::map<std::string, std::string> fileGuids;
    if (std::filesystem::is_directory(folder)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".json" && entry.path().filename() != "EventDataBase.json") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const std::string name = "Events/" + path.filename().string();
            auto tree = EventGraphLoader::Load(path, name, errors);
            if (!tree) {
                continue;
            }
            auto [it, inserted] = guidFiles.emplace(tree->curGuid, name);
            if (!inserted) {
                errors.push_back({name, "/guid", "guid \"" + tree->curGuid + "\" is also the guid of " + it->second});
            }
            fileGuids[name] = tree->curGuid;
            CheckGraph(*tree, name, errors);
            // A dialogue node names its dialogue graph by address; a name that leads nowhere would leave
            // the event waiting on a dialogue that never starts.
            for (const auto& owned : tree->allNodes()) {
                const auto* dialog = dynamic_cast<const TriDialogNode*>(owned.get());
                if (dialog && !dialog->AimDialogue.empty() &&
                    !std::filesystem::is_regular_file(contentDir / dialog->AimDialogue)) {
                    errors.push_back({name, NodePointer(*tree, dialog) + "/AimDialogue",
                                      "no dialogue graph " + dialog->AimDialogue});
                }
            }
        }
    }
    auto checkRecord = [&](const std::string& file, const std::string& pointer, const std::string& guid,
                           const std::string& asset) {
        auto it = fileGuids.find(asset);
        if (it == fileGuids.end()) {
            errors.push_back({file, pointer + "/Asset", "no event graph " + asset});
        } else if (it->second != guid) {
            errors.push_back({file, pointer + "/Guid", "guid \"" + guid + "\" differs from the graph's \"" + it->second + "\""});
        }
    };
    const std::filesystem::path dbPath = folder / "EventDataBase.json";
    if (std::filesystem::exists(dbPath)) {
        if (auto db = EventDataBase::Load(dbPath, "Events/EventDataBase.json", errors)) {
            for (std::size_t l = 0; l < db->Values.size(); ++l) {
                const auto& assets = db->Values[l].second.EventAssets;
                for (std::size_t i = 0; i < assets.size(); ++i) {
                    checkRecord("Events/EventDataBase.json",
                                "/libraries/" + std::to_string(l) + "/EventAssets/" + std::to_string(i), assets[i].Guid,
                                assets[i].Asset);
                }
            }
        }
    }
    const std::filesystem::path config = contentDir / "Config";
    if (std::filesystem::is_directory(config)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(config)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const std::string name = "Config/" + path.filename().string();
            Engine::JsonFile file = Engine::JsonFile::Load(path, name);
            if (!file.Ok()) {
                continue; // the configuration check reports it
            }
            std::vector<std::tuple<std::string, std::string, std::string>> records;
            CollectGraphRecords(file.root, "", records);
            for (const auto& [pointer, guid, asset] : records) {
                checkRecord(name, pointer, guid, asset);
            }
        }
    }
    return errors;
}

} // namespace Halvek::Event
