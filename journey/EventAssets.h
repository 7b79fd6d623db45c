#pragma once

#include "engine/core/Task.h"

#include <filesystem>
#include <memory>

namespace Halvek {

namespace Config {
struct BaseEveTreeData;
}
namespace Event {
class EventDataBase;
class EventTree;
} // namespace Event

// Where the journey screen loads its events from: the event database "EventDataBase" and the graphs its
// records name. Both arrive a frame later, as every asset does. The database is read once per folder.
class EventAssets {
public:
    static constexpr const char* kDataBaseFile = "Events/EventDataBase.json";

    static EventAssets& Instance();

    // The folder the database and the graphs are read from; empty: the content folder of the asset system.
    void SetRoot(std::filesystem::path root);

    // Null (and logged) when the database cannot be read.
    Engine::Task<std::shared_ptr<const Event::EventDataBase>> LoadDataBase();
    // A new graph of the record; null (and logged) when it cannot be read.
    Engine::Task<std::shared_ptr<Event::EventTree>> LoadGraph(const Config::BaseEveTreeData& data);

private:
    std::filesystem::path Root() const;

    std::filesystem::path root_;
    std::filesystem::path loadedFrom_;
    std::shared_ptr<const Event::EventDataBase> dataBase_;
};

} // namespace Halvek
