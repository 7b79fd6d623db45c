#pragma once

#include "engine/core/Component.h"
#include "events/graph/EventTree.h"

#include <memory>
#include <string>

namespace Halvek::UI {

// A developer's key for trying an event graph: when Z goes down in a frame, the graph set on it starts
// on its own graph owner and the journey screen shows that graph's current card in place of its
// multi-event cards. Inert without a graph and in a player's build.
class TestEventTree final : public Engine::ComponentOf<TestEventTree> {
public:
    TestEventTree() = default;
    // A clone keeps the graph but gets a graph owner of its own.
    TestEventTree(const TestEventTree& other) : ComponentOf(other), CurEventTree(other.CurEventTree) {}
    TestEventTree& operator=(const TestEventTree&) = delete;

    // --- set on the object
    std::shared_ptr<Event::EventTree> CurEventTree;

    Event::EventTreeController& Controller() { return *controller_; }

    std::string TypeName() const override { return "TestEventTree"; }

protected:
    void Update(float dt) override;

private:
    // The graph owner of this object.
    std::shared_ptr<Event::EventTreeController> controller_ = std::make_shared<Event::EventTreeController>();
};

} // namespace Halvek::UI
