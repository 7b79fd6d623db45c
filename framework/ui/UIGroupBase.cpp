/*
 * Runs a sub-panel's life on top of UIBase: binding registers it with Utility, initialising and
 * ticking pass on to nested sub-panels, and Open and Close switch the scene object before calling
 * their hooks.
 */
#include "framework/ui/UIGroupBase.h"

#include "framework/core/CorvaleFramework.h"
#include "framework/ui/HotFixUtility.h"

namespace Corvale::Framework::Runtime::HotFix::UI {

UIGroupBase::~UIGroupBase()
{
    // The listener captures `this`, so it must not outlive the sub-panel; 0 means none is
    // registered.
    if (destroyedListener_ != 0) {
        if (Engine::GameObject* o = SceneObject()) o->RemoveDestroyedListener(destroyedListener_);
    }
}

void UIGroupBase::BindSceneObject(Engine::GameObject* sceneObject)
{
    UIBase::BindSceneObject(sceneObject);
    if (sceneObject) Utility::AppendUIGroup(sceneObject, this);
}

void UIGroupBase::OnInit(const std::any& userData)
{
    UIBase::OnInit(userData);
    InitSubUIGroup(userData);
}

void UIGroupBase::OnUpdate()
{
    UpdateSubUIGroup();
}

void UIGroupBase::Open(const std::any& userData)
{
    if (Engine::GameObject* o = SceneObject()) o->SetActive(true);
    OnOpen(userData);
}

void UIGroupBase::Close(const std::any& userData, const std::function<void()>& closeComplete)
{
    if (Engine::GameObject* o = SceneObject()) o->SetActive(false);
    // The callback runs with the object already inactive but before OnClose.
    if (closeComplete) closeComplete();
    OnClose(userData);
}

void UIGroupBase::RegisterUpdateEvent()
{
    Engine::GameObject* o = SceneObject();
    // An existing subscription makes a repeated call do nothing, which prevents double ticks.
    if (!o || updateSubscription_) return;
    updateSubscription_ = CorvaleFramework::OnUpdate().Subscribe([this] { OnUpdate(); });
    destroyedListener_ = o->AddDestroyedListener([this](Engine::GameObject&) {
        updateSubscription_.Reset();
        // Cleared so that the destructor does not try to remove this listener later.
        destroyedListener_ = 0;
    });
}

void UIGroupBase::BindParent(UIBase* parent)
{
    parent_ = parent;
    if (parent) Utility::BindParent(parent, this);
}

} // namespace Corvale::Framework::Runtime::HotFix::UI
