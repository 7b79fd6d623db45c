#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "events/graph/EventDataBase.h"
#include "events/graph/EventTree.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Dropdown;
}

namespace Halvek::UI {

// A developer's button for starting events by hand. In the normal mode it lists the notes of the event
// database's graphs in a drop-down, and a tap looks up the chosen note (and starts nothing: which graph
// to start is not decided). Otherwise a tap has the journey screen start the graph set on it. Nothing in
// the game calls Init; the tap is inert in a player's build.
class TestOccurEvent final : public Engine::ComponentOf<TestOccurEvent> {
public:
    // --- set on the object
    std::shared_ptr<Event::EventTree> CurEventTree;
    std::shared_ptr<const Event::EventDataBase> CurEventDataBase;
    Engine::Ref<Engine::Dropdown> AimEve;
    bool isNormal = false;

    // The graphs of the notes, by position, and the notes themselves.
    std::vector<std::string> _eventTrees;
    std::vector<std::string> Notes;

    void Init(bool isNor);
    void OnClick();
    // The note's position in Notes; -1 without a database or when it is not listed.
    int OccurEvent(const std::string& note) const;

    std::string TypeName() const override { return "TestOccurEvent"; }

private:
    void CollectNotes();
};

} // namespace Halvek::UI
