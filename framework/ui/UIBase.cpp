/*
 * Ties a UI element to its scene object and records what the element holds: handles, templates,
 * disposables and message receivers. Binding stores the object first and then runs InstallField,
 * whose lookups start from that object and note a missing child in bindingOk_. Receivers go both
 * to the UI manager and into the element's own record, so that Release can take them back. Release
 * runs its steps once, in a fixed order, and leaves OnRelease for last.
 */
#include "framework/ui/UIBase.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/HotFixUtility.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>

namespace Corvale::Framework::Runtime::HotFix::UI {

// The int's value is not used: LifeToken hands out weak pointers to it, which expire when Release
// or destruction drops it.
UIBase::UIBase() : life_(std::make_shared<int>(0)), lifetime_(std::make_unique<Engine::Object>()) {}

UIBase::~UIBase()
{
    Utility::Forget(this);
}

Engine::RectTransform* UIBase::Transform() const
{
    Engine::GameObject* o = SceneObject();
    return o ? o->Transform() : nullptr;
}

// A null object marks the binding failed and skips InstallField, so callers learn of it through
// BindingSucceeded.
void UIBase::BindSceneObject(Engine::GameObject* sceneObject)
{
    m_SceneObject = sceneObject;
    if (!sceneObject) {
        Engine::Log::Error("UI element bound to no scene object");
        bindingOk_ = false;
        return;
    }
    InstallField();
}

void UIBase::InitSubUIGroup(const std::any&) {}

void UIBase::OpenSubUIGroup(const std::any&) {}

void UIBase::OnInit(const std::any&) {}

void UIBase::AddDependency(InstanceHandle handle)
{
    m_Handles.push_back(std::move(handle));
}

void UIBase::AddDependency(std::shared_ptr<IDisposable> disposable)
{
    m_Disposables.push_back(std::move(disposable));
}

// The first load held for an address stays and later ones are ignored. After Release nothing is
// taken, since the clearing of m_Templates there does not run a second time.
void UIBase::HoldTemplate(const std::string& address, const Engine::AssetHandle<Engine::UiTemplate>& load)
{
    if (released_ || !load.Succeeded()) return;
    m_Templates.try_emplace(address, load);
}

void UIBase::ReleaseAllHandle()
{
    for (InstanceHandle& handle : m_Handles) {
        if (handle.IsValid()) handle.Release();
    }
    m_Handles.clear();
}

void UIBase::RegisterUIMessageReceiver(const std::string& messageKey, const MessageReceiver& messageReceiver)
{
    UIComponent* ui = CoreHotFix::UI();
    if (!ui) {
        Engine::Log::Error("UI message receiver registered before the UI manager exists: " + messageKey);
        return;
    }
    ui->RegisterUIMessageReceiver(messageKey, messageReceiver);
    m_RegisteredUIMessageReceivers[messageKey].push_back(messageReceiver);
}

// One call takes back one registration, so a receiver registered twice for a key needs two calls.
void UIBase::RemoveUIMessageReceiver(const std::string& messageKey, const MessageReceiver& messageReceiver)
{
    if (UIComponent* ui = CoreHotFix::UI()) ui->RemoveUIMessageReceiver(messageKey, messageReceiver);
    auto it = m_RegisteredUIMessageReceivers.find(messageKey);
    if (it == m_RegisteredUIMessageReceivers.end()) return;
    auto& list = it->second;
    auto found = std::find(list.begin(), list.end(), messageReceiver);
    if (found != list.end()) list.erase(found);
}

void UIBase::SendUIMessage(const std::string& messageKey, const std::any& userData)
{
    if (UIComponent* ui = CoreHotFix::UI()) ui->SendUIMessage(messageKey, userData);
}

void UIBase::RemoveAllUIMessageReceiver()
{
    UIComponent* ui = CoreHotFix::UI();
    for (const auto& [key, receivers] : m_RegisteredUIMessageReceivers) {
        if (!ui) break;
        for (const MessageReceiver& receiver : receivers) ui->RemoveUIMessageReceiver(key, receiver);
    }
    m_RegisteredUIMessageReceivers.clear();
}

Engine::CanvasGroup* UIBase::OwnCanvasGroup()
{
    Engine::GameObject* root = SceneObject();
    if (!root) return nullptr;
    if (auto* group = root->GetComponent<Engine::CanvasGroup>()) return group;
    return root->AddComponent<Engine::CanvasGroup>();
}

Engine::GameObject* UIBase::BindChild(std::string_view path)
{
    Engine::GameObject* found = Engine::BindObject(SceneObject(), path);
    if (!found) bindingOk_ = false;
    return found;
}

void UIBase::Release()
{
    if (released_) return;
    // Set before the teardown, so that a Release called from one of its steps returns at once.
    released_ = true;
    DisposeSubUIGroup();
    Utility::ReleaseBindRelationship(this);
    RemoveAllUIMessageReceiver();
    // From here on nothing tied to this element runs: receivers caught in a delivery under way, tasks
    // and tweens bound to its lifetime.
    life_.reset();
    lifetime_.reset();
    ReleaseAllHandle();
    ReleaseTemplates();
    // Moved to a local list, so a Dispose that adds a dependency does not change the list being
    // walked.
    auto disposables = std::move(m_Disposables);
    m_Disposables.clear();
    for (auto& disposable : disposables) {
        if (disposable) disposable->Dispose();
    }
    // By now Lifetime() is null and the handles and receivers are gone.
    OnRelease();
}

} // namespace Corvale::Framework::Runtime::HotFix::UI
