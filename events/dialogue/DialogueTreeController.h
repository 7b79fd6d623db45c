#pragma once

#include "engine/core/Component.h"
#include "events/dialogue/DialogueTree.h"

#include <functional>
#include <memory>
#include <string>

namespace Halvek::Dialogue {

// The component that owns and starts a dialogue graph (the dialogue panel's "DialogController").
class DialogueTreeController final : public Engine::ComponentOf<DialogueTreeController>, public IEventActor {
public:
    DialogueTreeController() = default;
    // A copy starts without a graph: a running dialogue belongs to one controller.
    DialogueTreeController(const DialogueTreeController& other) : ComponentOf(other), IEventActor() {}
    ~DialogueTreeController() override;

    std::string name() const override { return "DialogueTreeController"; }
    std::string TypeName() const override { return "DialogueTreeController"; }

    // Stops the graph this controller is running, if any, and starts `tree` (null: nothing).
    void StartDialogue(std::shared_ptr<DialogueTree> tree, IEventActor* instigator, std::function<void(bool)> callback);
    void StartDialogue(std::function<void(bool)> callback) { StartDialogue(graph, this, std::move(callback)); }
    void PauseDialogue();
    void StopDialogue();

    std::shared_ptr<DialogueTree> graph;

protected:
    void OnDestroy() override;
};

} // namespace Halvek::Dialogue
