/*
 * Hooks the button on its own object so that a tap sends a pointer to this widget, not a copy, and
 * the receiver reads the current values.
 */
#include "challenges/SpellDebugPara.h"

#include "data/logic/LogicContext.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Halvek {

void SpellDebugPara::InitComponent()
{
    UIRoot::InitComponent();
    _btnClick = GetGameObject() != nullptr ? GetGameObject()->GetComponent<Engine::Button>() : nullptr;
    if (_btnClick != nullptr) _btnClick->OnClick().AddListener([this] { Send(); });
}

void SpellDebugPara::Send() const
{
    Logic::LogicContext::Send(kKey, this);
}

} // namespace Halvek
