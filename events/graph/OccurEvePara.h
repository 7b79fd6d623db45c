/*
 * Carries what a caller hands to the event panel: a shared graph or the record of one, each with a
 * callback. Each setter moves its by-value argument into a public field and returns the object, so
 * calls can be chained.
 */
#pragma once

#include "data/config/EventTreeData.h"

#include <functional>
#include <memory>

namespace Halvek::Event {
class EventTree;
}

namespace Halvek::UI {

// "MainPanelOccurEvent" with a graph already loaded.
class OccurEvePara {
public:
    std::shared_ptr<Event::EventTree> CurEvent;
    // Empty until SetFinishAc is called; invoking an empty std::function throws, so test it first.
    std::function<void()> FinishAc;

    OccurEvePara& SetEventTree(std::shared_ptr<Event::EventTree> tree)
    {
        CurEvent = std::move(tree);
        return *this;
    }
    OccurEvePara& SetFinishAc(std::function<void()> action)
    {
        FinishAc = std::move(action);
        return *this;
    }
};

// "MainPanelOccurEvent" with the record of a graph, loaded on demand.
class OccurEveDataPara {
public:
    Config::EventTreeData Data;
    std::function<void()> FinishAc;

    OccurEveDataPara& SetData(Config::EventTreeData data)
    {
        Data = std::move(data);
        return *this;
    }
    OccurEveDataPara& SetFinish(std::function<void()> action)
    {
        FinishAc = std::move(action);
        return *this;
    }
};

} // namespace Halvek::UI
