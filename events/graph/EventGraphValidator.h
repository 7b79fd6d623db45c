#pragma once

#include "engine/io/DataError.h"

#include <filesystem>
#include <vector>

namespace Halvek::Event {

class EventTree;

// The content checks of the event graphs and the event database: every graph loads, guids are unique,
// each database record (and each configuration record naming a graph) points at an existing graph of
// the same guid, kinds with one condition per out-connection have exactly that many, no node has more
// out-connections than its kind allows, jumpers have targets, no cycle runs through nodes that move on
// by themselves, and no road from the start reaches a node of the pot escape whose form is not open to
// send it its result.
class EventGraphValidator {
public:
    static void CheckGraph(EventTree& tree, const std::string& file, std::vector<Engine::DataError>& errors);
    static std::vector<Engine::DataError> CheckFolder(const std::filesystem::path& contentDir);
};

} // namespace Halvek::Event
