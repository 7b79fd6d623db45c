#pragma once

#include "engine/io/DataError.h"
#include "engine/io/JsonFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Event {

class EventTree;

// Reads an event graph file (content/Events/<guid>.json): its guid, blackboard, actor parameters,
// nodes in graph order, the prime node and the ordered connections whose order is the branch index.
// Every problem is collected with file and JSON pointer. A graph without a guid is refused: a fresh
// guid would orphan every save that names it.
class EventGraphLoader {
public:
    static std::shared_ptr<EventTree> Parse(const std::string& text, const std::string& fileName,
                                            std::vector<Engine::DataError>& errors);
    static std::shared_ptr<EventTree> Load(const std::filesystem::path& path, const std::string& fileName,
                                           std::vector<Engine::DataError>& errors);

private:
    static std::shared_ptr<EventTree> FromFile(const Engine::JsonFile& file, const std::string& fileName,
                                               std::vector<Engine::DataError>& errors);
};

} // namespace Halvek::Event
