#pragma once

#include "data/config/EventTreeData.h"
#include "engine/io/DataError.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Halvek::Event {

class EventTree;

class EventLibrary {
public:
    std::string Name;
    std::vector<Config::EventTreeData> EventAssets;

    // A uniformly drawn record (shared random source) whose guid the player has not met in this life;
    // null when every record has occurred or the library is empty.
    const Config::EventTreeData* RandomEvent() const;
    void CustomAddFunction() { EventAssets.emplace_back(); }
};

// The event database "EventDataBase": libraries by key, in file order (lookups take the first match).
class EventDataBase {
public:
    static constexpr const char* kAddress = "EventDataBase";

    std::vector<std::pair<std::string, EventLibrary>> Values;

    const Config::EventTreeData* GetDataByGuid(const std::string& id) const;
    const EventLibrary* GetLibrary(const std::string& key) const;

    static std::shared_ptr<EventDataBase> Parse(const std::string& text, const std::string& fileName,
                                                std::vector<Engine::DataError>& errors);
    static std::shared_ptr<EventDataBase> Load(const std::filesystem::path& path, const std::string& fileName,
                                               std::vector<Engine::DataError>& errors);
    // The graph a record names (its Asset is a path below the content folder); null and logged when it
    // cannot be read.
    static std::shared_ptr<EventTree> LoadGraph(const Config::BaseEveTreeData& data, const std::filesystem::path& contentDir);
};

} // namespace Halvek::Event
