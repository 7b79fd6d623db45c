#pragma once

#include "engine/io/DataError.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Halvek::Dialogue {

class DialogueTree;

// The content checks of the dialogue graphs: each file under Dialogs/ loads (unknown kinds, dangling
// connections and a missing prime are the loader's errors), guids are unique, a choice has exactly one
// out-connection per choice, no node has more out-connections than its kind allows, jumpers have targets
// and do not run in a cycle, and every speaking or choosing node names an actor parameter (or
// "INSTIGATOR").
class DialogueGraphValidator {
public:
    static void CheckGraph(const DialogueTree& tree, const std::string& file, std::vector<Engine::DataError>& errors);
    static std::vector<Engine::DataError> CheckFolder(const std::filesystem::path& contentDir);
};

} // namespace Halvek::Dialogue
