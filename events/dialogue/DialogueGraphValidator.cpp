/*
 * Loads the dialogue graph files of a content folder and reports broken rules as DataError entries
 * instead of stopping at the first one. CheckFolder goes through the files in sorted order,
 * compares guids across them and hands each loaded tree to CheckGraph, which also works alone on a
 * tree built in memory. Both append to one error list, so a file's loading errors come before its
 * graph errors.
 */
#include "events/dialogue/DialogueGraphValidator.h"

#include "events/dialogue/DialogueGraphLoader.h"
#include "events/dialogue/DialogueTree.h"

#include <algorithm>
#include <map>
#include <set>

namespace Halvek::Dialogue {

namespace {
// Finds the node's index by a linear search by address, so the third node gives "/nodes/2". A node
// the tree does not own falls back to "/nodes".
std::string NodePointer(const DialogueTree& tree, const DTNode* node)
{
    const auto& nodes = tree.allNodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].get() == node) return "/nodes/" + std::to_string(i);
    }
    return "/nodes";
}
} // namespace

void DialogueGraphValidator::CheckGraph(const DialogueTree& tree, const std::string& file, std::vector<Engine::DataError>& errors)
{
    if (tree.primeNode() == nullptr) errors.push_back({file, "/prime", "the graph has no start node"});
    // Seeded with the instigator's name, which is valid without being declared as a parameter.
    std::set<std::string> actorNames{DialogueTree::INSTIGATOR_NAME};
    for (const auto& p : tree.actorParameters) actorNames.insert(p.name);

    for (const auto& owned : tree.allNodes()) {
        const DTNode* node = owned.get();
        const std::string pointer = NodePointer(tree, node);
        const std::string named = std::string(node->KindName()) + " \"" + node->id + "\"";
        // A negative limit means unlimited and skips the test; a FinishNode allows 0, so a single
        // connection out of it is already an error.
        if (node->maxOutConnections() >= 0 && node->OutCount() > node->maxOutConnections()) {
            errors.push_back({file, pointer,
                              named + " has " + std::to_string(node->OutCount()) + " out-connections; it allows " +
                                  std::to_string(node->maxOutConnections())});
        }
        if (const auto* choice = dynamic_cast<const MultipleChoiceNode*>(node)) {
            // An empty list gets this error alone, so the count mismatch below is not reported on
            // top of it.
            if (choice->availableChoices.empty()) {
                errors.push_back({file, pointer + "/availableChoices", named + " offers no choice"});
            } else if (static_cast<int>(choice->availableChoices.size()) != choice->OutCount()) {
                errors.push_back({file, pointer + "/availableChoices",
                                  named + " has " + std::to_string(choice->availableChoices.size()) + " choices but " +
                                      std::to_string(choice->OutCount()) + " out-connections; each choice needs its own"});
            }
        }
        if (node->SpeaksOrChooses() && actorNames.count(node->actorName) == 0) {
            errors.push_back({file, pointer + "/actorName",
                              named + " names the actor \"" + node->actorName + "\", which is no actor parameter"});
        }
        if (const auto* jumper = dynamic_cast<const Jumper*>(node)) {
            if (jumper->targetId.empty()) {
                errors.push_back({file, pointer + "/target", named + " has no target"});
                continue;
            }
            // Jumper to jumper to ... back to itself would spin without showing anything.
            std::set<const DTNode*> seen{node};
            // Seen starts with the jumper itself, so for A to B to A the walk adds B, meets A
            // again and reports. A jumper that merely leads into a loop is reported too, and the
            // insert test is what ends the walk. An unresolved target is null and leaves the loop
            // at once.
            for (const DTNode* at = jumper->target; at != nullptr;) {
                const auto* next = dynamic_cast<const Jumper*>(at);
                if (next == nullptr) break;
                if (!seen.insert(at).second) {
                    errors.push_back({file, pointer + "/target", named + " runs in a cycle of jumpers"});
                    break;
                }
                at = next->target;
            }
        }
    }
}

std::vector<Engine::DataError> DialogueGraphValidator::CheckFolder(const std::filesystem::path& contentDir)
{
    std::vector<Engine::DataError> errors;
    const std::filesystem::path folder = contentDir / "Dialogs";
    // A content folder without dialogues is valid and gives no errors; iterating a missing
    // directory would throw.
    if (!std::filesystem::is_directory(folder)) return errors;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the error order, and the file that
    // counts as a guid's first holder, the same on each run.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string> guids;
    for (const auto& path : files) {
        const std::string file = std::filesystem::relative(path, contentDir).generic_string();
        auto tree = DialogueGraphLoader::Load(path, file, errors);
        if (!tree) continue;
        // A failed emplace leaves the first entry in place, so with a, b and c sharing a guid,
        // both b and c are reported against a.
        auto [it, fresh] = guids.emplace(tree->guid, file);
        if (!fresh) errors.push_back({file, "/guid", "guid \"" + tree->guid + "\" is also the guid of " + it->second});
        CheckGraph(*tree, file, errors);
    }
    return errors;
}

} // namespace Halvek::Dialogue
