#include "events/dialogue/DialogueTreeController.h"

namespace Halvek::Dialogue {

DialogueTreeController::~DialogueTreeController() = default;

void DialogueTreeController::StartDialogue(std::shared_ptr<DialogueTree> tree, IEventActor* instigator,
                                           std::function<void(bool)> callback)
{
    if (!tree) return;
    if (graph && graph != tree && graph->isRunning()) graph->Stop(false);
    graph = std::move(tree);
    // The graph may be replaced from inside its own callbacks; keep it alive while it starts.
    std::shared_ptr<DialogueTree> running = graph;
    running->StartDialogue(instigator, std::move(callback));
}

void DialogueTreeController::PauseDialogue()
{
    if (graph) graph->Pause();
}

void DialogueTreeController::StopDialogue()
{
    if (graph) graph->Stop(false);
}

void DialogueTreeController::OnDestroy()
{
    StopDialogue();
}

} // namespace Halvek::Dialogue
