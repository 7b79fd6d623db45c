/*
 * Reads the event database, a list of keyed libraries of event records, and gives access to those
 * records and their graphs. Load parses a file and passes its text to Parse, which collects errors
 * and keeps the entries it can use. Lookups return pointers into the database, so they hold only
 * while it lives unchanged. LoadGraph turns a record into an event tree and logs its problems
 * instead of returning them.
 */
#include "events/graph/EventDataBase.h"

#include "data/config/ConfigReader.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventTree.h"

#include <algorithm>

namespace Halvek::Event {

const Config::EventTreeData* EventLibrary::RandomEvent() const
{
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    std::vector<const Config::EventTreeData*> candidates;
    for (const auto& e : EventAssets) {
        // Without a player nothing counts as occurred, so the whole library can be drawn.
        const bool occurred = player != nullptr &&
            std::find(player->occuredEvent.begin(), player->occuredEvent.end(), e.Guid) != player->occuredEvent.end();
        if (!occurred) {
            candidates.push_back(&e);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    const int index = Mgr::GameRandom::Shared().Range(0, static_cast<int>(candidates.size()));
    // The clamp keeps the index inside the list whatever Range returns: with three candidates it
    // stays within 0 to 2.
    return candidates[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(candidates.size()) - 1))];
}

const Config::EventTreeData* EventDataBase::GetDataByGuid(const std::string& id) const
{
    for (const auto& [key, library] : Values) {
        for (const auto& e : library.EventAssets) {
            // Guids are compared across the libraries in stored order, and the first match wins.
            if (e.Guid == id) {
                return &e;
            }
        }
    }
    return nullptr;
}

const EventLibrary* EventDataBase::GetLibrary(const std::string& key) const
{
    for (const auto& [k, library] : Values) {
        if (k == key) {
            return &library;
        }
    }
    return nullptr;
}

std::shared_ptr<EventDataBase> EventDataBase::Parse(const std::string& text, const std::string& fileName,
                                                    std::vector<Engine::DataError>& errors)
{
    Engine::JsonFile file = Engine::JsonFile::Parse(text, fileName);
    if (!file.Ok()) {
        errors.push_back(*file.error);
        return nullptr;
    }
    if (!file.root.is_object()) {
        errors.push_back({fileName, "", "the event database is a JSON object"});
        return nullptr;
    }
    Engine::JsonReader json(fileName, errors);
    const auto* libraries = json.Array(file.root, "", "libraries");
    if (libraries == nullptr) {
        return nullptr;
    }
    auto db = std::make_shared<EventDataBase>();
    for (std::size_t i = 0; i < libraries->size(); ++i) {
        const auto& lib = (*libraries)[i];
        const std::string pointer = Engine::JsonReader::Child("/libraries", i);
        auto key = json.String(lib, pointer, "key");
        // An entry without a key is skipped and the remaining libraries still load; a repeated key
        // is handled the same way, so the first one stays.
        if (!key) {
            continue;
        }
        if (db->GetLibrary(*key) != nullptr) {
            json.Error(pointer + "/key", "duplicate library key \"" + *key + "\"");
            continue;
        }
        EventLibrary library;
        library.Name = json.String(lib, pointer, "Name", false).value_or("");
        if (auto it = lib.find("EventAssets"); it != lib.end()) {
            // Collected apart because the reader's locations start at the value it was given. A
            // fault at "/0/Guid" in the second library becomes "/libraries/1/EventAssets/0/Guid".
            std::vector<Engine::DataError> faults;
            Config::ConfigReader reader(fileName, faults);
            reader.Read(*it, library.EventAssets);
            for (const auto& f : faults) {
                errors.push_back({fileName, pointer + "/EventAssets" + f.location, f.message});
            }
        }
        // Added even when EventAssets is absent or had faults; the caller must look at errors as
        // well as at the returned pointer.
        db->Values.emplace_back(*key, std::move(library));
    }
    return db;
}

std::shared_ptr<EventDataBase> EventDataBase::Load(const std::filesystem::path& path, const std::string& fileName,
                                                   std::vector<Engine::DataError>& errors)
{
    Engine::JsonFile file = Engine::JsonFile::Load(path, fileName);
    if (!file.Ok()) {
        errors.push_back(*file.error);
        return nullptr;
    }
    // Written back to text so that files and in-memory text go through the same checks in Parse.
    return Parse(file.root.dump(), fileName, errors);
}

std::shared_ptr<EventTree> EventDataBase::LoadGraph(const Config::BaseEveTreeData& data, const std::filesystem::path& contentDir)
{
    // The empty test has to come first, since front() on an empty string is undefined. Any ".." is
    // refused, even inside a file name such as "a..b.json".
    if (data.Asset.empty() || data.Asset.find("..") != std::string::npos || data.Asset.front() == '/') {
        Engine::Log::Error("事件资源地址无效：" + data.Asset);
        return nullptr;
    }
    std::vector<Engine::DataError> errors;
    auto tree = EventGraphLoader::Load(contentDir / data.Asset, data.Asset, errors);
    for (const auto& e : errors) {
        Engine::Log::Error(e.ToString());
    }
    // A guid mismatch is logged, but the tree is still returned.
    if (tree && tree->curGuid != data.Guid) {
        Engine::Log::Error("事件图" + data.Asset + "的guid与记录不符：" + tree->curGuid + " / " + data.Guid);
    }
    return tree;
}

} // namespace Halvek::Event
