/*
 * Polls for a key press each frame, starts the set graph on this object's controller and then
 * sends two messages through LogicContext.
 */
#include "services/devtools/TestEventTree.h"

#include "data/logic/LogicContext.h"
#include "engine/core/BuildFlavor.h"
#include "engine/input/EventSystem.h"
#include "engine/input/KeyCode.h"

namespace Halvek::UI {

void TestEventTree::Update(float)
{
    if (!Engine::Build::IsDeveloper() || CurEventTree == nullptr) return;
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    if (events == nullptr || !events->GetKeyDown(Engine::KeyCode::Z)) return;
    controller_->StartEvent(CurEventTree);
    Logic::LogicContext::Send("MainPanelClearMulInfos");
    // currentEvent is read only after StartEvent has run, so the message carries what the start
    // left there.
    Logic::LogicContext::Send("MainPanelCreateByInfo", Event::EventTree::currentEvent);
}

} // namespace Halvek::UI
