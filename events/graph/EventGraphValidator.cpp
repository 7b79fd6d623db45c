/*
 * Checks event graphs one by one and then the records that point at them. CheckFolder loads the
 * graph files in sorted order, runs CheckGraph on each tree and notes which guid belongs to which
 * file; the database and the configuration files are compared with those notes afterwards, so the
 * graphs have to come first. CheckGraph looks at each node alone, then walks the roads from the
 * start for the pot escape, then searches for cycles. Findings are appended to one error list and
 * none of them stops the run.
 */
#include "events/graph/EventGraphValidator.h"

#include "engine/io/JsonFile.h"
#include "events/actions/Actions.h"
#include "events/graph/EventDataBase.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventTree.h"
#include "events/nodes/FlowNodes.h"
#include "events/nodes/MiniGameNodes.h"
#include "events/nodes/TextNodes.h"

#include <algorithm>
#include <map>
#include <set>

namespace Halvek::Event {

namespace {
// Finds the node by address and turns its index into a JSON pointer, so the third node gives
// "/nodes/2". This matches the file as long as the tree keeps its nodes in file order. A node that
// is not in the tree gives an empty string.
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

// A jump target is not an out-connection, so it is added separately. Nothing is filtered here: the
// cycle search skips nodes that are not self-driven itself, while the pot escape walk follows them
// too.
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

// Collects "Guid"/"Asset" pairs of graph records anywhere in a configuration file, in document order.
// The walk keeps its own stack: a document's depth never reaches the call stack.
void CollectGraphRecords(const nlohmann::ordered_json& root, std::vector<std::tuple<std::string, std::string, std::string>>& out)
{
    std::vector<std::pair<const nlohmann::ordered_json*, std::string>> pending{{&root, ""}};
    while (!pending.empty()) {
        // Taken out by value before the pop, since the element is gone afterwards and adding
        // children may move the whole vector.
        auto [value, pointer] = std::move(pending.back());
        pending.pop_back();
        // Marks where this value's children begin, so that the reversal below leaves the values
        // still waiting beneath them in place.
        const std::size_t firstChild = pending.size();
        if (value->is_object()) {
            auto guid = value->find("Guid");
            auto asset = value->find("Asset");
            // rfind with position 0 tests for a prefix. Objects whose Asset lies elsewhere are
            // passed over, but their members are still walked, as are those of a matching record.
            if (guid != value->end() && asset != value->end() && guid->is_string() && asset->is_string() &&
                asset->get<std::string>().rfind("Events/", 0) == 0) {
                out.emplace_back(pointer, guid->get<std::string>(), asset->get<std::string>());
            }
            for (auto it = value->begin(); it != value->end(); ++it) {
                pending.emplace_back(&*it, Engine::JsonReader::Child(pointer, it.key()));
            }
        } else if (value->is_array()) {
            for (std::size_t i = 0; i < value->size(); ++i) {
                pending.emplace_back(&(*value)[i], Engine::JsonReader::Child(pointer, i));
            }
        }
        // Children are taken from the back: reverse them so the first child comes next.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstChild), pending.end());
    }
}
// What a node does to the pot escape's form: opens it at the choice (the pot-escape node), opens it at
// the pot (the cooking action's ToPot), closes it (its Escape), or nothing.
enum class PotStep { None, OpenChoice, OpenPot, Close };

// An action node without an action ends up as None, because a dynamic_cast of a null pointer gives
// null.
PotStep PotStepOf(const ETNode* node)
{
    if (dynamic_cast<const CookNode*>(node) != nullptr) return PotStep::OpenChoice;
    const auto* actionNode = dynamic_cast<const ActionNode*>(node);
    const auto* cook =
        actionNode != nullptr ? dynamic_cast<const EventEditor::Action::ChangeCookState*>(actionNode->action().get()) : nullptr;
    if (cook == nullptr) return PotStep::None;
    if (cook->AniState == EventEditor::Action::PotAniState::ToPot) return PotStep::OpenPot;
    return cook->AniState == EventEditor::Action::PotAniState::Escape ? PotStep::Close : PotStep::None;
}

// The pot escape's choice and its pot end come from its form alone: their cards take no tap. A road from
// the start that reaches such a node without the form open at that step would stand there for ever.
void CheckPotEscapeRoads(const EventTree& tree, const std::string& file, std::vector<Engine::DataError>& errors)
{
    // Without a start there are no roads to follow; the loader reports that case.
    ETNode* start = tree.primeNode();
    if (start == nullptr) return;
    // Bits, so that both can be open at once (1 | 2 = 3). With four possible states a node is
    // expanded at most four times, which ends the walk on graphs with cycles.
    enum : int { kChoice = 1, kPot = 2 };
    // Each node is visited once per state of the form (open at the choice, at the pot, both, or closed).
    std::set<std::pair<ETNode*, int>> seen;
    std::vector<std::pair<ETNode*, int>> pending{{start, 0}};
    // Kept apart from the visited set: a node can be reached wrongly in several states, for
    // example 0 and kPot for the choice, yet gets one error.
    std::set<const ETNode*> reported;
    while (!pending.empty()) {
        auto [node, open] = pending.back();
        pending.pop_back();
        if (node == nullptr || !seen.insert({node, open}).second) continue;
        const bool choice = dynamic_cast<const CookMulNode*>(node) != nullptr;
        const bool end = dynamic_cast<const CookEndMulNode*>(node) != nullptr;
        if ((choice && (open & kChoice) == 0) || (end && (open & kPot) == 0)) {
            if (reported.insert(node).second) {
                errors.push_back({file, NodePointer(tree, node),
                                  std::string(node->KindName()) + " \"" + node->id + "\" waits for the pot escape's " +
                                      (choice ? "choice" : "end") + ", but a road from the start reaches it with no " +
                                      (choice ? "CookNode" : "ChangeCookState ToPot action") +
                                      " before it to open that form: its card would stand for ever"});
            }
            // The road ends here, as the event would. What lies behind is judged by the roads that
            // do get through.
            continue;
        }
        // A full pass in numbers: CookNode takes 0 to 1, CookMulNode uses the choice and returns
        // to 0, the ToPot action gives 2, and CookEndMulNode brings it back to 0. A second
        // CookMulNode straight after the first would arrive with 0 and be reported.
        switch (PotStepOf(node)) {
        case PotStep::OpenChoice: open |= kChoice; break;
        case PotStep::OpenPot: open |= kPot; break;
        case PotStep::Close: open = 0; break;
        case PotStep::None: break;
        }
        // The form offers one choice each time it opens, and reports the pot's end once.
        if (choice) open &= ~kChoice;
        if (end) open &= ~kPot;
        for (ETNode* next : SelfDrivenNext(node)) pending.push_back({next, open});
    }
}

} // namespace

void EventGraphValidator::CheckGraph(EventTree& tree, const std::string& file, std::vector<Engine::DataError>& errors)
{
    const auto& nodes = tree.allNodes();
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        ETNode* node = nodes[n].get();
        const std::string pointer = "/nodes/" + std::to_string(n);
        const int max = node->maxOutConnections();
        // A negative maximum means no limit.
        if (max >= 0 && node->OutCount() > max) {
            errors.push_back({file, pointer,
                              std::string(node->KindName()) + " allows at most " + std::to_string(max) +
                                  " out-connections, it has " + std::to_string(node->OutCount())});
        }
        // A negative count marks a kind that keeps no condition per connection. Otherwise the
        // numbers must be equal: 2 conditions for 3 connections is an error.
        if (const int stored = node->StoredOutConditionCount(); stored >= 0 && stored != node->OutCount()) {
            errors.push_back({file, pointer + "/conditions",
                              "needs one condition per out-connection: " + std::to_string(stored) + " for " +
                                  std::to_string(node->OutCount())});
        }
        // Also catches a jumper with an empty target, which the loader passes over without an
        // error.
        if (std::string(node->KindName()) == "Jumper" && node->JumpTarget() == nullptr) {
            errors.push_back({file, pointer + "/target", "a jumper needs an existing target node"});
        }
    }
    CheckPotEscapeRoads(tree, file, errors);
    // Cycles through nodes that move on by themselves would loop without a player's step.
    // A depth-first walk with its own stack, so that a long chain of nodes cannot exhaust the call stack.
    std::map<ETNode*, int> state; // 0 unvisited, 1 on the path, 2 done
    std::set<ETNode*> reported;
    // One frame of the walk: the node, its targets, and the index of the target to look at next.
    struct Visit {
        ETNode* node;
        std::vector<ETNode*> next;
        std::size_t at = 0;
    };
    for (const auto& owned : tree.allNodes()) {
        // The states outlive each start, so a node finished from an earlier start is not walked
        // again. A node missing from the map reads as 0.
        if (!owned->SelfDriven() || state[owned.get()] != 0) {
            continue;
        }
        std::vector<Visit> path;
        state[owned.get()] = 1;
        path.push_back({owned.get(), SelfDrivenNext(owned.get())});
        while (!path.empty()) {
            // This reference is valid until the push at the end of the loop, which may move the
            // frames; it is fetched anew on each round.
            Visit& top = path.back();
            if (top.at == top.next.size()) {
                state[top.node] = 2;
                path.pop_back();
                continue;
            }
            ETNode* next = top.next[top.at++];
            // A node that does not move on by itself breaks the loop, so the walk does not go past
            // it.
            if (!next->SelfDriven()) {
                continue;
            }
            // State 1 means the target is on the current path. With A to B to A, both are 1 when B
            // looks at A, so A is reported. State 2 just means two branches meet in a finished
            // node, which is no cycle.
            if (state[next] == 1) {
                if (reported.insert(next).second) {
                    errors.push_back({file, NodePointer(tree, next),
                                      "node \"" + next->id + "\" is on a cycle of nodes that move on by themselves"});
                }
            } else if (state[next] == 0) {
                state[next] = 1;
                path.push_back({next, SelfDrivenNext(next)});
            }
        }
    }
}

// A missing Events folder is no error by itself, but records naming graphs in it are then reported
// as pointing nowhere.
std::vector<Engine::DataError> EventGraphValidator::CheckFolder(const std::filesystem::path& contentDir)
{
    std::vector<Engine::DataError> errors;
    const std::filesystem::path folder = contentDir / "Events";
    std::map<std::string, std::string> guidFiles;
    std::map<std::string, std::string> fileGuids;
    if (std::filesystem::is_directory(folder)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            // The database lies in the same folder and is not a graph.
            if (entry.path().extension() == ".json" && entry.path().filename() != "EventDataBase.json") {
                files.push_back(entry.path());
            }
        }
        // Directory order is unspecified. Sorting keeps the report stable and decides which of two
        // files with the same guid counts as its first owner.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            // This name is also the lookup key for a record's Asset, so it has to keep the same
            // form, "Events/" plus the file name.
            const std::string name = "Events/" + path.filename().string();
            auto tree = EventGraphLoader::Load(path, name, errors);
            // A graph that gives no tree is left out of the maps, so records naming it are
            // reported as well.
            if (!tree) {
                continue;
            }
            // emplace keeps the first file for a guid, so each later duplicate is reported against
            // that one.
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
                    errors.push_back(
                        {name, NodePointer(*tree, dialog) + "/AimDialogue", "no dialogue graph " + dialog->AimDialogue});
                }
            }
        }
    }
    // Relies on the file map filled above. The asset is compared as exact text, without
    // normalizing the path.
    auto checkRecord =
        [&](const std::string& file, const std::string& pointer, const std::string& guid, const std::string& asset) {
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
            CollectGraphRecords(file.root, records);
            for (const auto& [pointer, guid, asset] : records) {
                checkRecord(name, pointer, guid, asset);
            }
        }
    }
    return errors;
}

} // namespace Halvek::Event
