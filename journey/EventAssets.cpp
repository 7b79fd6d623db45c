/*
 * Loads event data from one root folder, keeping the database between calls but building a graph
 * anew for each request. Both loads wait a frame first and look up the root only afterwards.
 */
#include "journey/EventAssets.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "events/graph/EventDataBase.h"
#include "events/graph/EventTree.h"
#include "framework/core/FrameworkAssets.h"

#include <vector>

namespace Halvek {

EventAssets& EventAssets::Instance()
{
    static EventAssets instance;
    return instance;
}

void EventAssets::SetRoot(std::filesystem::path root)
{
    root_ = std::move(root);
}

std::filesystem::path EventAssets::Root() const
{
    if (!root_.empty()) return root_;
    Engine::Assets* assets = Corvale::Framework::Runtime::FrameworkAssets();
    return assets != nullptr ? assets->ContentDir() : std::filesystem::path();
}

Engine::Task<std::shared_ptr<const Event::EventDataBase>> EventAssets::LoadDataBase()
{
    co_await Engine::NextFrame();
    const std::filesystem::path root = Root();
    // A failed read leaves the pointer null, so the next call tries again; a changed root also
    // forces a reload, while holders of the earlier database keep theirs alive.
    if (!dataBase_ || loadedFrom_ != root) {
        std::vector<Engine::DataError> errors;
        dataBase_ = Event::EventDataBase::Load(root / kDataBaseFile, kDataBaseFile, errors);
        loadedFrom_ = root;
        for (const auto& e : errors) Engine::Log::Error(e.ToString());
        if (!dataBase_) Engine::Log::Error(std::string("事件库读不出来：") + kDataBaseFile);
    }
    co_return dataBase_;
}

Engine::Task<std::shared_ptr<Event::EventTree>> EventAssets::LoadGraph(const Config::BaseEveTreeData& data)
{
    // Copied before the wait, since the caller's record may be gone by the next frame.
    const Config::BaseEveTreeData record = data;
    co_await Engine::NextFrame();
    co_return Event::EventDataBase::LoadGraph(record, Root());
}

} // namespace Halvek
