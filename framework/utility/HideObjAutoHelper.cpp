/*
 * Each enable cancels the pending hide and starts a new one for the selected wait, bound to this
 * component, which is the owner StopRoutine cancels by.
 */
#include "framework/utility/HideObjAutoHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

namespace Corvale::Framework::Runtime {

void HideObjAutoHelper::StopRoutine()
{
    if (Engine::Scheduler* scheduler = Engine::Scheduler::Current()) scheduler->CancelOwnedBy(this);
}

void HideObjAutoHelper::OnEnable()
{
    StopRoutine();
    Engine::GameObject* object = GetGameObject();
    if (!object || !object->ActiveInHierarchy()) return;
    const auto wait = RuntimeUtilities::WaitFor::Select(selector);
    // A selector outside the table hides the object at once instead of leaving it shown for good.
    if (!wait) {
        object->SetActive(false);
        return;
    }
    HideLater(*wait).BindTo(Engine::Ref<Engine::Object>(this)).Forget();
}

void HideObjAutoHelper::OnDisable()
{
    // Being disabled also clears the object's own active state, so it has to be activated again
    // explicitly.
    if (Engine::GameObject* object = GetGameObject()) object->SetActive(false);
}

Engine::Task<> HideObjAutoHelper::HideLater(RuntimeUtilities::WaitFor::Wait wait)
{
    co_await wait;
    if (Engine::GameObject* object = GetGameObject()) object->SetActive(false);
}

} // namespace Corvale::Framework::Runtime
